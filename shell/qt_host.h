// qt_host.h — the editor's host: message boxes with QMessageBox, beeps with QApplication,
// progress of long work in a QProgressDialog.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "base/host.h"

class QProgressDialog;

class QtHost : public Host {
  public:
    QtHost();
    ~QtHost() override;
    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
    // Long work: a progress dialog over the frame (object name "progressDialog", modal,
    // with Cancel) once the work has taken PROGRESS_DELAY_MS; closed at its end.
    void ProgressBegin(const char* task) override;
    bool ProgressStep(int done, int total) override;
    void ProgressEnd() override;

  private:
    QString task_;
    QElapsedTimer started_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// How long long work runs before its progress dialog shows.
constexpr int PROGRESS_DELAY_MS = 500;
