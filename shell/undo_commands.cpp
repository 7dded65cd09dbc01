// undo_commands.cpp — Undo and Redo from the Edit menu and the keyboard, the items'
// texts and the status field showing the map's name and state.
#include "shell/undo_commands.h"

#include <QFileInfo>

#include "document/undo_history.h"
#include "shell/file_choosers.h"
#include "ui/view_host.h"

void UndoCommand() {
    if (undoHistory.Undo()) UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}

void RedoCommand() {
    if (undoHistory.Redo()) UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}

QString UndoItemText(bool undo) {
    const QString name = QString::fromUtf8(undo ? undoHistory.UndoName() : undoHistory.RedoName());
    const QString verb = undo ? "Undo" : "Redo";
    return name.isEmpty() ? verb : verb + ' ' + name;
}

QString MapStateText() {
    const std::string& path = MapFilePath();
    QString text =
        path.empty() ? QString("untitled") : QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
    if (!undoHistory.IsClean()) text += " (modified)";
    return text;
}
