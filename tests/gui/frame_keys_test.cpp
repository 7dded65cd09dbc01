// frame_keys_test.cpp — the commands' keys pressed in every window of the editor: a
// key acting anywhere reaches its menu command exactly once, except where a text box
// takes it; a view's key only in its view.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/commands.h"
#include "document/map_document.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "tests/gui/editor_windows.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/toolbox_dialog.h"
#include "ui/key_bindings.h"

namespace {

// A key of a command and the command.
struct CommandKey {
    QKeySequence key;
    int id;
};

// Every default key of the commands of `place` that have a menu item.
std::vector<CommandKey> KeysOfPlace(CommandPlace place) {
    std::vector<CommandKey> keys;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        if (COMMANDS[i].place != place || COMMANDS[i].id >= IDK_MOVE_LEFT) continue;
        for (const std::string& key : SplitKeys(COMMANDS[i].keys))
            keys.push_back({QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText),
                            COMMANDS[i].id});
    }
    return keys;
}

// Presses `key` on the widget that has the focus, as the window system delivers it.
void PressOnFocus(const QKeySequence& key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the keyboard focus");
    const QKeyCombination combination = key[0];
    QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

} // namespace

class FrameKeysTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    // One spy per menu item with keys, counting its triggers.
    std::map<int, std::unique_ptr<QSignalSpy>> spies;

    QSignalSpy* SpyOf(int id) { return spies.count(id) ? spies[id].get() : nullptr; }

    // Presses `key` and checks that it triggers item `expected` once (none for 0) and
    // no other item.
    void PressAndExpect(const QKeySequence& key, int expected, const QString& where) {
        ClearSpies();
        PressOnFocus(key);
        const QString what = key.toString() + " in " + where;
        for (auto& [id, spy] : spies)
            QVERIFY2(spy->count() == (id == expected ? 1 : 0),
                     qPrintable(what + QString(": item %1 ran %2 times").arg(id).arg(spy->count())));
    }

    // Zero counts, every item enabled (Undo and Redo are off with an empty history).
    void ClearSpies() {
        for (auto& [id, spy] : spies) {
            spy->clear();
            frame->CommandAction(id)->setEnabled(true);
        }
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The items only count their triggers here: no command runs, so no dialog opens
        // and the map stays as it is whatever the keys ask.
        for (CommandPlace place : {PLACE_ANYWHERE, PLACE_TOP_VIEW})
            for (const CommandKey& k : KeysOfPlace(place)) {
                QAction* action = frame->CommandAction(k.id);
                QVERIFY2(action, qPrintable(QString("menu item %1").arg(k.id)));
                if (spies.count(k.id)) continue;
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                spies[k.id] = std::make_unique<QSignalSpy>(action, &QAction::triggered);
            }
    }
    void cleanupTestCase() {
        spies.clear();
        delete frame;
        delete host;
    }

    // Each key of the commands acting anywhere, from each window: its command runs
    // once, no other one does.
    void everyAnywhereKeyWorksFromEveryWindow() {
        const std::vector<CommandKey> keys = KeysOfPlace(PLACE_ANYWHERE);
        QVERIFY(keys.size() >= 15);
        for (const EditorWindow& place : EditorWindows(frame)) {
            QWidget* target = place.keysWidget();
            QVERIFY2(target, place.name);
            QVERIFY2(FocusIn(target), qPrintable(QString("no focus in ") + place.name));
            for (const CommandKey& k : keys) {
                // Another program on the display may have taken the focus meanwhile.
                if (!target->hasFocus()) QVERIFY2(FocusIn(target), place.name);
                PressAndExpect(k.key, k.id, place.name);
            }
        }
    }

    // The keys of the top view's menu command (Select Tool, S) act in the top view
    // only: in the preview S flies back, elsewhere it does nothing.
    void aViewsCommandKeyActsInItsViewOnly() {
        const std::vector<CommandKey> keys = KeysOfPlace(PLACE_TOP_VIEW);
        QVERIFY(!keys.empty());
        for (const EditorWindow& place : EditorWindows(frame)) {
            QWidget* target = place.keysWidget();
            QVERIFY2(target, place.name);
            QVERIFY2(FocusIn(target), qPrintable(QString("no focus in ") + place.name));
            const bool topView = target == static_cast<QWidget*>(hTopWnd);
            for (const CommandKey& k : keys) {
                if (!target->hasFocus()) QVERIFY2(FocusIn(target), place.name);
                PressAndExpect(k.key, topView ? k.id : 0, place.name);
            }
        }
    }

    // The menu and the command table hold the same commands: every item but the recent
    // maps is a row of the table with the item's text and keys, and every row with a
    // menu id is an item.
    void theMenuIsTheCommandTable() {
        QSet<int> items;
        for (QAction* popup : frame->menuBar()->actions())
            for (QAction* item : popup->menu()->actions()) {
                if (item->isSeparator()) continue;
                const int id = item->data().toInt();
                if (id >= IDM_RECENT_MAP_1 && id < IDM_RECENT_MAP_1 + 8) continue;
                items.insert(id);
                const CommandRow* row = FindCommand(id);
                QVERIFY2(row, qPrintable(QString("item %1 is no command").arg(id)));
                if (id != IDM_UNDO && id != IDM_REDO) // their texts name the step
                    QCOMPARE(item->text(), QString::fromUtf8(row->text));
                QCOMPARE(item->shortcuts(), KeysOf(id));
            }
        for (int i = 0; i < COMMAND_COUNT; ++i)
            if (COMMANDS[i].id < IDK_MOVE_LEFT) QVERIFY2(items.contains(COMMANDS[i].id), COMMANDS[i].name);
    }

    // A text box keeps the keys it edits with (Delete, Ctrl+C), but the history's keys
    // still undo the map, not the box.
    void aTextBoxTakesItsOwnKeys() {
        auto* box = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QVERIFY(box);
        QVERIFY(FocusIn(box));
        const struct {
            QKeySequence key;
            int id;
            bool reaches;
        } cases[] = {
            {QKeySequence(Qt::Key_Delete), IDM_DELETE_SELECTED, false},
            {QKeySequence("Ctrl+A"), IDM_SELECT_ALL_FLOORS, false},
            {QKeySequence("R"), IDM_ROTATE_CW, false},
            {QKeySequence("Ctrl+Z"), IDM_UNDO, true},
            {QKeySequence("Ctrl+Y"), IDM_REDO, true},
            {QKeySequence("Ctrl+S"), IDM_SAVE_CURRENT, true},
        };
        for (const auto& c : cases)
            PressAndExpect(c.key, c.reaches ? c.id : 0, "the height box");
    }
};

QTEST_MAIN(FrameKeysTest)
#include "frame_keys_test.moc"
