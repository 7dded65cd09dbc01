// cli_host.h — the command-line tool's way of telling the user things: the export
// statistics go to standard output, every other message to standard error.
#pragma once

#include "base/host.h"

class CliHost : public Host {
  public:
    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
};
