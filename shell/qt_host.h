// qt_host.h — the editor's host: message boxes with QMessageBox, beeps with QApplication.
#pragma once

#include "base/host.h"

class QtHost : public Host {
  public:
    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
};
