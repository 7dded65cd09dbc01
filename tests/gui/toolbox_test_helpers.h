// toolbox_test_helpers.h — driving the toolbox's modal dialogs from a test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// Runs `act` on the next modal dialog of type T once it is open (inside the dialog's
// own event loop). Gives up after about two seconds.
template <typename T>
void WhenModal(std::function<void(T*)> act, int triesLeft = 200) {
    QTimer::singleShot(10, [act, triesLeft] {
        if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            QPointer<T> open(dialog);
            act(dialog);
            // A check that failed inside act left the dialog open: end it so the test goes on.
            if (open && open->isVisible()) static_cast<QDialog*>(open.data())->done(QDialog::Rejected);
        } else if (triesLeft > 0) {
            WhenModal<T>(act, triesLeft - 1);
        }
    });
}
