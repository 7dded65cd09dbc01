// qt_host.cpp — message boxes and beeps for the editor.
#include "shell/qt_host.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>

#include "ui/view_host.h"

QtHost::QtHost() = default;

QtHost::~QtHost() = default;

// Maps the host's icon and button kinds onto QMessageBox and maps the pressed button back to an
// answer. A null caption becomes DEFAULT_CAPTION and null text becomes "". ownedByFrame makes
// DialogOwner() the parent; otherwise the box has no parent.
int QtHost::MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                       HostButtons buttons) {
    QMessageBox box(ownedByFrame ? DialogOwner() : nullptr);
    box.setWindowTitle(QString::fromLocal8Bit(caption ? caption : DEFAULT_CAPTION));
    box.setText(QString::fromLocal8Bit(text ? text : ""));
    switch (icon) {
    case ICON_INFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    case ICON_WARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case ICON_ERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case ICON_QUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (buttons) {
    case BUTTONS_OK_CANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BUTTONS_YES_NO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BUTTONS_YES_NO_CANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Cancel, Yes and No map to their answers, and any other result of exec gives ANSWER_OK.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return ANSWER_CANCEL;
    case QMessageBox::Yes:
        return ANSWER_YES;
    case QMessageBox::No:
        return ANSWER_NO;
    default:
        return ANSWER_OK;
    }
}

void QtHost::Beep(HostBeep) {
    QApplication::beep();
}

// Restarts the timer and drops any dialog left from earlier work, so a dialog shows only once this
// task has itself run PROGRESS_DELAY_MS.
void QtHost::ProgressBegin(const char* task) {
    task_ = QString::fromUtf8(task ? task : "");
    started_.start();
    dialog_.reset();
}

bool QtHost::ProgressStep(int done, int total) {
    // The dialog is made on the first step after the delay. started_.isValid() keeps steps made
    // without ProgressBegin, or after ProgressEnd, from opening one. Example with 500 ms: steps at
    // 200 and 400 ms return true with no dialog, and the step at 600 ms creates it.
    if (!dialog_ && started_.isValid() && started_.elapsed() >= PROGRESS_DELAY_MS) {
        dialog_ = std::make_unique<QProgressDialog>(task_ + QString::fromUtf8("\u2026"), "Cancel", 0, total,
                                                    DialogOwner());
        dialog_->setObjectName("progressDialog");
        dialog_->setWindowTitle("Map Edit");
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        // With auto close and auto reset off, reaching the maximum neither hides nor resets the
        // dialog, so it stays until ProgressEnd.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    if (!dialog_) return true;
    // The maximum is set again on every step because `total` may differ from the one the dialog
    // was made with.
    dialog_->setMaximum(total);
    dialog_->setValue(done); // a modal dialog lets its events through here
    // Processing events keeps the dialog painted and lets a click on Cancel register before
    // wasCanceled is read.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

// Destroying the dialog closes it. Invalidating the timer means further steps open no dialog until
// the next ProgressBegin.
void QtHost::ProgressEnd() {
    dialog_.reset();
    started_.invalidate();
}
