// autosave.cpp — the five-minute autosave of the whole map to the per-user folder,
// keeping the two previous autosaves beside the newest.
#include "shell/autosave.h"

#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <string>

#include "base/host.h"
#include "document/autosave_file.h"
#include "document/map_file.h"
#include "shell/settings.h"
#include "ui/view_host.h"

namespace {
QPointer<QMessageBox> failureNote; // the open note about a failed autosave, if any
bool closeFailuresToStandardError = false;
} // namespace

void TellCloseFailuresOnStandardError() {
    closeFailuresToStandardError = true;
}

void Autosave() {
    HostBeepSound(BEEP_INFORMATION);
    std::string path = AutosavePath();
    std::string error;
    if (WriteAutosave(path, SerializeMap(), &error)) return;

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
                                  DialogOwner());
    failureNote->setAttribute(Qt::WA_DeleteOnClose);
    failureNote->setModal(false);
    failureNote->show();
}

void AutosaveOnClose() {
    std::string path = AutosavePath();
    std::string error;
    if (WriteAutosave(path, SerializeMap(), &error)) return;
    std::string text = "The map could not be autosaved to " + path + " when closing: " + error;
    if (closeFailuresToStandardError) {
        // Closed by a signal: no one may be there to click a box, and the program ends.
        std::fprintf(stderr, "mapedit: %s\n", text.c_str());
        return;
    }
    HostMessageBox(text.c_str(), "Autosave failed", true, ICON_WARNING);
}

void AutosaveAfterAllocationFailure() {
    std::string path = AutosavePath();
    std::string error;
    std::string text = "There was not enough memory to finish the command; it was stopped.\n";
    if (WriteAutosave(path, SerializeMap(), &error))
        text += "The map was autosaved to " + path + ".";
    else
        text += "The map could not be autosaved to " + path + ": " + error +
                ".\nSave the map with File > Save to keep your work.";
    SetStatusText("Not enough memory: the command was stopped");
    HostMessageBox(text.c_str(), "Not enough memory", true, ICON_ERROR);
}

QWidget* AutosaveFailureNote() {
    return failureNote.data();
}
