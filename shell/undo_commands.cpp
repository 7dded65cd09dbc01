// undo_commands.cpp — Undo and Redo from the Edit menu and the keyboard, the items'
// texts and the status field showing the map's name and state.
#include "shell/undo_commands.h"

#include <QFileInfo>

#include "document/undo_history.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "textures/texture_library.h"
#include "ui/after_edit.h"

namespace {

// Undo and redo may take textures into the library (found beside an earlier map, as
// opening it found them): the views then get them as after Open.
void AfterHistoryMove(int texturesBefore) {
    if (TextureCount != texturesBefore)
        TextureLibraryChanged();
    else
        AfterEdit(EDITED_ALL);
}

} // namespace

void UndoCommand() {
    const int textures = TextureCount;
    if (undoHistory.Undo()) AfterHistoryMove(textures);
}

void RedoCommand() {
    const int textures = TextureCount;
    if (undoHistory.Redo()) AfterHistoryMove(textures);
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
