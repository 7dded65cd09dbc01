// undo_commands.cpp — Undo and Redo from the Edit menu and the keyboard, the items'
// texts and the status field showing the map's name and state.
#include "shell/undo_commands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

#include "document/undo_history.h"
#include "shell/app_globals.h"
#include "shell/file_choosers.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"

namespace {

// The Undo or Redo command a key event asks for, or 0.
int CommandOfKey(const QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    for (int id : {IDM_UNDO, IDM_REDO})
        if (CommandKeys(id).contains(pressed)) return id;
    return 0;
}

// Takes the undo and redo keys pressed in any window of the frame before the window
// itself (a line edit would take Ctrl+Z as its own undo). Their shortcut is claimed as
// the window's own, so that the key press follows and reaches the filter, and only
// then is the command run: once per press, whichever window has the focus.
class UndoKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !hMainWnd || widget->window() != static_cast<QWidget*>(hMainWnd)) return false;
        const int id = CommandOfKey(static_cast<QKeyEvent*>(event));
        if (!id) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) RunCommand(id);
        return true;
    }
};

void ShowItem(int id, bool enabled) {
    if (QAction* item = hMainWnd->CommandAction(id)) {
        item->setText(UndoItemText(id));
        item->setEnabled(enabled);
    }
}

} // namespace

void UndoCommand() {
    if (undoHistory.Undo()) RepaintMapViews();
}

void RedoCommand() {
    if (undoHistory.Redo()) RepaintMapViews();
}

QList<QKeySequence> CommandKeys(int id) {
    if (id == IDM_UNDO) return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    if (id == IDM_REDO)
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    return {};
}

void InstallUndoKeys(QObject* owner) {
    qApp->installEventFilter(new UndoKeyFilter(owner));
}

QString UndoItemText(int id) {
    const bool undo = id == IDM_UNDO;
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

void ShowUndoState() {
    // While a command is being recorded the items and the field keep what they showed
    // before it; its end shows the outcome.
    if (!hMainWnd || undoHistory.Recording()) return;
    ShowItem(IDM_UNDO, undoHistory.CanUndo());
    ShowItem(IDM_REDO, undoHistory.CanRedo());
    if (QLabel* field = hMainWnd->MapStateField()) field->setText(MapStateText());
}
