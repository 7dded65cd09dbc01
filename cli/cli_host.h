// cli_host.h — the command-line tool's way of telling the user things: the export
// statistics go to standard output, every other message to standard error.
#pragma once

#include <string>

#include "base/host.h"

class CliHost : public Host {
  public:
    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
    // Long work is told on standard error when it is a terminal: the task and how much
    // of it is done, on one line rewritten in place.
    void ProgressBegin(const char* task) override;
    bool ProgressStep(int done, int total) override;
    void ProgressEnd() override;

  private:
    std::string task_;
    bool shown_ = false;
    int lastPercent_ = -1;
};
