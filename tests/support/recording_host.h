// recording_host.h — a host for tests: records every message box and beep and
// answers with a preset answer, as a user clicking the first button would.
#pragma once

#include <string>
#include <vector>

#include "base/host.h"

struct RecordedMessage {
    std::string text;
    std::string caption;  // "" when the box had none of its own
    bool hasCaption;
    bool ownedByFrame;
    HostIcon icon;
    HostButtons buttons;
};

class RecordingHost : public Host {
public:
    std::vector<RecordedMessage> messages;
    std::vector<HostBeep> beeps;
    int answer = ANSWER_OK;  // what every box answers

    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
    void Clear();
};

// Installs a RecordingHost for the lifetime of the object.
class ScopedRecordingHost : public RecordingHost {
public:
    ScopedRecordingHost() { previous_ = SetHost(this); }
    ~ScopedRecordingHost() override { SetHost(previous_); }

private:
    Host* previous_;
};
