// autosave.cpp — the autosave of the whole map to the per-user folder, on the
// five-minute beat and soon after each change, keeping the two previous autosaves
// beside the newest.
#include "shell/autosave.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/host.h"
#include "document/autosave_file.h"
#include "document/map_file.h"
#include "document/undo_history.h"
#include "shell/run_place.h"
#include "shell/settings.h"
#include "ui/view_host.h"

namespace {
QPointer<QMessageBox> failureNote; // the open note about a failed autosave, if any
bool closeFailuresToStandardError = false;
std::vector<uint8_t> lastWritten;            // the map's bytes at its last autosave
const std::string& (*mapFileOf)() = nullptr; // the open map's file, for the note
constexpr int QUICK_AUTOSAVE_DEFAULT_SECONDS = 30;
constexpr int QUICK_AUTOSAVE_MAX_SECONDS = 300; // the five-minute beat writes anyway

bool WriteBytes(const std::vector<uint8_t>& bytes, std::string* error) {
    AutosaveOwner owner;
    owner.run = RunId();
    // A map named on the command line may be relative: the note names it whole, as the
    // next start (from any folder) must find it.
    if (mapFileOf && !mapFileOf().empty())
        owner.map = QFileInfo(QString::fromLocal8Bit(mapFileOf().c_str()))
                        .absoluteFilePath()
                        .toLocal8Bit()
                        .toStdString();
    owner.saved = static_cast<long long>(std::time(nullptr));
    owner.modified = !undoHistory.IsClean();
    if (!WriteOwnedAutosave(RunAutosavePath(), bytes, owner, error)) return false;
    lastWritten = bytes;
    return true;
}

// A failed autosave: the user must learn that the safety copy is not being made,
// without a modal box at every tick: the status line says it, and one note stays open.
void TellFailure(const std::string& path, const std::string& error) {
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
} // namespace

void SetAutosaveMapFile(const std::string& (*mapFile)()) {
    mapFileOf = mapFile;
}

bool WriteRunAutosave(std::string* error) {
    return WriteBytes(SerializeMap(), error);
}

void TellCloseFailuresOnStandardError() {
    closeFailuresToStandardError = true;
}

void Autosave() {
    HostBeepSound(BEEP_INFORMATION);
    std::string error;
    if (!WriteRunAutosave(&error)) TellFailure(RunAutosavePath(), error);
}

int QuickAutosaveSeconds() {
    std::string value;
    if (!StoredSettingsValue(SettingName(SETTING_AUTOSAVE_SECONDS), value))
        return QUICK_AUTOSAVE_DEFAULT_SECONDS;
    bool ok = false;
    const int seconds = QString::fromStdString(value).trimmed().toInt(&ok);
    if (ok && seconds >= 0 && seconds <= QUICK_AUTOSAVE_MAX_SECONDS) return seconds;
    const std::string text =
        std::string("The setting ") + SettingName(SETTING_AUTOSAVE_SECONDS) + " (\"" + value +
        "\") is not a number of seconds from 0 to 300; the autosave follows changes after " +
        std::to_string(QUICK_AUTOSAVE_DEFAULT_SECONDS) + " seconds";
    SetStatusText(text.c_str());
    return QUICK_AUTOSAVE_DEFAULT_SECONDS;
}

bool QuickAutosave() {
    std::vector<uint8_t> bytes = SerializeMap();
    if (bytes == lastWritten) return false;
    std::string error;
    if (WriteBytes(bytes, &error)) return true;
    TellFailure(RunAutosavePath(), error);
    return false;
}

void StartQuickAutosave(QObject* owner) {
    const int seconds = QuickAutosaveSeconds();
    if (seconds <= 0) return;
    auto* timer = new QTimer(owner);
    timer->setObjectName("quickAutosave");
    timer->setInterval(seconds * 1000);
    QObject::connect(timer, &QTimer::timeout, [] { QuickAutosave(); });
    timer->start();
}

void AutosaveOnClose() {
    std::string path = RunAutosavePath();
    std::string error;
    if (WriteRunAutosave(&error)) return;
    std::string text = "The map could not be autosaved to " + path + " when closing: " + error;
    if (closeFailuresToStandardError) {
        // Closed by a signal: no one may be there to click a box, and the program ends.
        std::fprintf(stderr, "mapedit: %s\n", text.c_str());
        return;
    }
    HostMessageBox(text.c_str(), "Autosave failed", true, ICON_WARNING);
}

void AutosaveAfterAllocationFailure() {
    std::string path = RunAutosavePath();
    std::string error;
    std::string text = "There was not enough memory to finish the command; it was stopped.\n";
    if (WriteRunAutosave(&error))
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
