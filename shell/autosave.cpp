// autosave.cpp — the five-minute autosave of the whole map to the per-user folder.
#include <QMessageBox>
#include <QPointer>
#include <string>

#include "document/host.h"
#include "document/map_file.h"
#include "shell/app_globals.h"
#include "shell/main_frame.h"
#include "shell/settings.h"

namespace {
QPointer<QMessageBox> failureNote; // the open note about a failed autosave, if any
}

void Autosave() {
    HostBeepSound(BEEP_INFORMATION);
    std::string path = AutosavePath();
    std::string error;
    if (SaveMap(path.c_str(), &error)) return;

    // The user must learn that the safety copy is not being made, without a modal
    // box every five minutes: the status line says it, and one note stays open.
    std::string text = "Autosave to " + path + " failed: " + error;
    SetStatusText(text.c_str());
    QString note =
        QString::fromLocal8Bit(text.c_str()) + "\n\nSave the map with File > Save to keep your work.";
    if (failureNote) {
        failureNote->setText(note);
        return;
    }
    failureNote = new QMessageBox(QMessageBox::Warning, "Autosave failed", note, QMessageBox::Ok,
                                  static_cast<QWidget*>(hMainWnd));
    failureNote->setAttribute(Qt::WA_DeleteOnClose);
    failureNote->setModal(false);
    failureNote->show();
}

QWidget* AutosaveFailureNote() {
    return failureNote.data();
}
