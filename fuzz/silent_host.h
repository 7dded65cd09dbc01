// silent_host.h — a host for the fuzz harnesses: every message box answers OK unseen.
#pragma once

#include "base/host.h"

class SilentHost : public Host {
public:
    int MessageBox(const char*, const char*, bool, HostIcon, HostButtons) override { return ANSWER_OK; }
    void Beep(HostBeep) override {}
};
