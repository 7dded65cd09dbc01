// recording_host.cpp — the test host.
#include "tests/support/recording_host.h"

int RecordingHost::MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                              HostButtons buttons) {
    // A null text or caption is recorded as an empty string; hasCaption still tells whether a
    // caption was passed at all.
    messages.push_back({text ? text : "", caption ? caption : "", caption != nullptr, ownedByFrame, icon, buttons});
    return answer;
}

void RecordingHost::Beep(HostBeep kind) { beeps.push_back(kind); }

void RecordingHost::Clear() {
    messages.clear();
    beeps.clear();
}
