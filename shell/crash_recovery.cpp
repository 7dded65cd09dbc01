// crash_recovery.cpp — recovering the autosave a crashed run left.
#include "shell/crash_recovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "base/atomic_file.h"
#include "base/host.h"
#include "document/autosave_file.h"
#include "document/map_edits.h"
#include "document/undo_history.h"
#include "shell/command_line.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/run_place.h"
#include "ui/view_host.h"

namespace {

RecoveryOffer offer;            // what the crashed run left, once taken
QPointer<QMessageBox> question; // the question while it is open

QString MapName(const std::string& path) {
    return path.empty() ? QString("the untitled map")
                        : QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
}

// Opens the autosave under its map's name: the map's file first, as the clean point of
// the history, then the autosave as one step, so the map shows as changed and Undo
// goes back to the file. The recent maps are left alone.
void Recover() {
    const std::string& map = offer.owner.map;
    bool opened = false;
    if (!map.empty() && InputFileProblem(map).empty()) opened = OpenMapFile(map);
    if (!opened) {
        EditNew();
        ForgetMapFile();
    }
    undoHistory.Reset();
    bool loaded = false;
    // The content found at start-up: this run's own autosaves may have replaced the file
    // while the question waited.
    EditRecoverAutosave(offer.bytes, (map.empty() ? offer.autosave : map).c_str(), &loaded);
    if (!map.empty()) NameMapFile(map);
    TextureLibraryChanged();
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
    if (loaded) {
        SetStatusText(
            ("Recovered the autosave of " + MapName(map).toStdString() + "; save it to keep it").c_str());
    } else {
        const std::string text =
            "The autosave \"" + offer.autosave + "\" could not be read; nothing was recovered.";
        HostMessageBox(text.c_str(), "Recover", true, ICON_ERROR);
    }
}

// The saved map as it stands on disk, as the start of the history.
void OpenSaved() {
    if (!OpenMapFile(offer.owner.map)) return;
    undoHistory.Reset();
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

enum RecoveryAnswer { ANSWER_RECOVER, ANSWER_OPEN_SAVED, ANSWER_DISCARD };

RecoveryAnswer Ask() {
    const QString name = MapName(offer.owner.map);
    const QString when = QDateTime::fromSecsSinceEpoch(offer.owner.saved).toString("yyyy-MM-dd hh:mm:ss");
    QString text = "Map Edit did not close properly last time. Its autosave of " + name + " from " + when +
                   " holds work that is not in " +
                   (offer.owner.map.empty() ? QString("any file") : QString("the map's file")) + ".";
    QMessageBox box(QMessageBox::Warning, "Recover Autosave", text, QMessageBox::NoButton, DialogOwner());
    box.setObjectName("recoveryQuestion");
    box.setInformativeText(offer.owner.map.empty()
                               ? QString("Recover opens the autosaved map, with its changes unsaved; Discard "
                                         "starts as usual.")
                               : "Recover opens the autosaved map as " + name +
                                     ", with its changes unsaved; Open Saved opens " + name +
                                     " as it was saved; Discard starts as usual.");
    QPushButton* recover = box.addButton("Recover", QMessageBox::AcceptRole);
    QPushButton* saved =
        offer.owner.map.empty() ? nullptr : box.addButton("Open Saved", QMessageBox::ActionRole);
    QPushButton* discard = box.addButton("Discard", QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(discard);
    question = &box;
    box.exec();
    question = nullptr;
    if (box.clickedButton() == recover) return ANSWER_RECOVER;
    if (saved && box.clickedButton() == saved) return ANSWER_OPEN_SAVED;
    return ANSWER_DISCARD;
}

} // namespace

void RecoverOrOpenAtStartUp(const QString& map) {
    if (!TakeRecoveryOffer(&offer)) { // asked once
        OpenMapAtStartUp(map);
        return;
    }
    QTimer::singleShot(0, [map] {
        const RecoveryAnswer answer = Ask();
        if (answer == ANSWER_RECOVER) Recover();
        if (answer == ANSWER_OPEN_SAVED) OpenSaved();
        const bool openedAlready =
            answer != ANSWER_DISCARD && SameMapFile(offer.owner.map, map.toLocal8Bit().toStdString());
        if (!openedAlready) OpenMapAtStartUp(map);
    });
}

QMessageBox* RecoveryQuestion() {
    return question.data();
}
