// frame_keys_test.cpp — the keys that work anywhere in the editor, pressed in every
// window of the editor: each reaches its menu command exactly once, except where the
// window itself or a text box takes the key.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "document/map_document.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_widget.h"
#include "shell/controls_window.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/vram_views.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/toolbox_commands.h"
#include "toolbox/toolbox_dialog.h"
#include "vram/video_memory_window.h"

namespace {

// A key of the "Anywhere in the editor" group and the menu command it runs.
struct AnywhereKey {
    QKeySequence key;
    int id;
};

const AnywhereKey ANYWHERE_KEYS[] = {
    {QKeySequence("Ctrl+N"), IDM_NEW},
    {QKeySequence("Ctrl+O"), IDM_OPEN},
    {QKeySequence("Ctrl+S"), IDM_SAVE_CURRENT},
    {QKeySequence("Ctrl+Shift+S"), IDM_SAVE},
    {QKeySequence("Ctrl+Z"), IDM_UNDO},
    {QKeySequence("Ctrl+Shift+Z"), IDM_REDO},
    {QKeySequence("Ctrl+Y"), IDM_REDO},
    {QKeySequence("S"), IDM_SELECT_TOOL},
    {QKeySequence("Ctrl+C"), IDM_COPY},
    {QKeySequence("Ctrl+X"), IDM_CUT},
    {QKeySequence("Ctrl+V"), IDM_PASTE},
    {QKeySequence("Ctrl+D"), IDM_DUPLICATE},
    {QKeySequence(Qt::Key_Delete), IDM_DELETE_SELECTED},
    {QKeySequence(Qt::Key_PageUp), IDM_RAISE},
    {QKeySequence(Qt::Key_PageDown), IDM_LOWER},
};

// A window of the editor and the widget in it that gets the keys.
struct Place {
    const char* name;
    std::function<QWidget*()> focus;
    // Keys the place keeps for itself (the preview flies back on S).
    std::vector<QKeySequence> ownKeys;
};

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
    // One spy per command of the table, counting the triggers of its menu item.
    std::vector<std::unique_ptr<QSignalSpy>> spies;

    QSignalSpy* SpyOf(int id) {
        for (size_t i = 0; i < std::size(ANYWHERE_KEYS); ++i)
            if (ANYWHERE_KEYS[i].id == id) return spies[i].get();
        return nullptr;
    }

    // Zero counts, every item enabled (Undo and Redo are off with an empty history).
    void ClearSpies() {
        for (auto& spy : spies)
            spy->clear();
        for (const AnywhereKey& k : ANYWHERE_KEYS)
            frame->CommandAction(k.id)->setEnabled(true);
    }

    // Gives `widget` the keyboard focus in its window, made active.
    static bool Focus(QWidget* widget) {
        QWidget* window = widget->window();
        window->show();
        window->raise();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 10000)) return false;
        widget->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 10000);
    }

    std::vector<Place> Places() {
        return {
            {"the frame", [this]() -> QWidget* { return frame; }, {}},
            {"the preview", []() -> QWidget* { return hPreviewWnd; }, {QKeySequence("S")}},
            {"the top view", []() -> QWidget* { return hTopWnd; }, {}},
            {"the texture browser", []() -> QWidget* { return hTextureWnd; }, {}},
            {"a toolbox button", []() -> QWidget* { return hToolboxDlg->Control(IDC_ASSIGN); }, {}},
            {"the Level Check window",
             []() -> QWidget* {
                 ShowLevelCheckWindow();
                 LevelCheckWindow* w = LevelCheckWindowOfFrame();
                 auto* list = w ? w->findChild<QListWidget*>() : nullptr;
                 return list ? static_cast<QWidget*>(list) : w;
             },
             {}},
            {"the Video Memory window",
             []() -> QWidget* {
                 ShowVideoMemoryWindow();
                 return VideoMemoryWindowOfFrame();
             },
             {}},
            {"the Controls window",
             []() -> QWidget* {
                 ShowControlsWindow();
                 QDialog* w = ControlsWindow();
                 auto* tree = w ? w->findChild<QTreeWidget*>("controls") : nullptr;
                 return tree ? static_cast<QWidget*>(tree) : w;
             },
             {}},
        };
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
        for (const AnywhereKey& k : ANYWHERE_KEYS) {
            QAction* action = frame->CommandAction(k.id);
            QVERIFY2(action, qPrintable(QString("menu item %1").arg(k.id)));
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        }
        for (const AnywhereKey& k : ANYWHERE_KEYS)
            spies.push_back(std::make_unique<QSignalSpy>(frame->CommandAction(k.id), &QAction::triggered));
    }
    void cleanupTestCase() {
        spies.clear();
        delete frame;
        delete host;
    }

    // Each key of the table from each window: its command runs once, no other one does.
    void everyAnywhereKeyWorksFromEveryWindow() {
        for (const Place& place : Places()) {
            QWidget* target = place.focus();
            QVERIFY2(target, place.name);
            QVERIFY2(Focus(target), qPrintable(QString("no focus in ") + place.name));
            for (const AnywhereKey& k : ANYWHERE_KEYS) {
                ClearSpies();
                PressOnFocus(k.key);
                const bool own =
                    std::find(place.ownKeys.begin(), place.ownKeys.end(), k.key) != place.ownKeys.end();
                const QString what = k.key.toString() + " in " + place.name;
                QVERIFY2(
                    SpyOf(k.id)->count() == (own ? 0 : 1),
                    qPrintable(what + QString(": item %1 ran %2 times").arg(k.id).arg(SpyOf(k.id)->count())));
                for (size_t i = 0; i < spies.size(); ++i)
                    if (ANYWHERE_KEYS[i].id != k.id)
                        QVERIFY2(spies[i]->isEmpty(),
                                 qPrintable(what + QString(": item %1 ran too").arg(ANYWHERE_KEYS[i].id)));
            }
        }
    }

    // A text box keeps the keys it edits with (Delete, Ctrl+C), but the history's keys
    // still undo the map, not the box.
    void aTextBoxTakesItsOwnKeys() {
        auto* box = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QVERIFY(box);
        QVERIFY(Focus(box));
        const struct {
            QKeySequence key;
            int id;
            bool reaches;
        } cases[] = {
            {QKeySequence(Qt::Key_Delete), IDM_DELETE_SELECTED, false},
            {QKeySequence("Ctrl+Z"), IDM_UNDO, true},
            {QKeySequence("Ctrl+Y"), IDM_REDO, true},
            {QKeySequence("Ctrl+S"), IDM_SAVE_CURRENT, true},
        };
        for (const auto& c : cases) {
            ClearSpies();
            PressOnFocus(c.key);
            QVERIFY2(SpyOf(c.id)->count() == (c.reaches ? 1 : 0), qPrintable(c.key.toString()));
        }
    }
};

QTEST_MAIN(FrameKeysTest)
#include "frame_keys_test.moc"
