// host.cpp — the host seam's registry and the stderr host.
#include "base/host.h"

#include <cstdio>

namespace {
// The fallback host. currentHost starts at it, so messages sent before any SetHost still reach
// stderr.
StderrHost stderrHost;
Host* currentHost = &stderrHost;
}  // namespace

// The frame flag and the icon are ignored. A null caption prints DEFAULT_CAPTION. Yes/No boxes
// answer ANSWER_YES (6) and every other kind answers ANSWER_OK (1), so an unattended run takes the
// affirmative path; BUTTONS_OK_CANCEL gives 1.
int StderrHost::MessageBox(const char* text, const char* caption, bool, HostIcon, HostButtons buttons) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : DEFAULT_CAPTION, text ? text : "");
    return buttons == BUTTONS_YES_NO || buttons == BUTTONS_YES_NO_CANCEL ? ANSWER_YES : ANSWER_OK;
}

void StderrHost::Beep(HostBeep) {}

// Returning the previous host lets a caller put it back; passing nullptr lands on stderrHost,
// never on a null host.
Host* SetHost(Host* host) {
    Host* previous = currentHost;
    currentHost = host ? host : &stderrHost;
    return previous;
}

Host* CurrentHost() { return currentHost; }

int HostMessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) {
    return currentHost->MessageBox(text, caption, ownedByFrame, icon, buttons);
}

void HostBeepSound(HostBeep kind) { currentHost->Beep(kind); }

// The host is captured once, so Step and the destructor's ProgressEnd reach the same host that saw
// ProgressBegin, even if SetHost runs in between.
HostProgress::HostProgress(const char* task) : host_(currentHost) { host_->ProgressBegin(task); }

HostProgress::~HostProgress() { host_->ProgressEnd(); }

bool HostProgress::Step(int done, int total) { return host_->ProgressStep(done, total); }
