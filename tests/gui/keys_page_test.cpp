// keys_page_test.cpp — the Keys page of Tools > Settings… with real key presses: a
// changed key works at once in every window and after a restart, shows in the menu and
// in Help > Controls…, is the only key stored; a clash turns both rows red and keeps the
// dialog open; Reset brings the defaults back.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "base/commands.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_widget.h"
#include "shell/controls_window.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings_dialog.h"
#include "shell/start_up.h"
#include "shell/vram_views.h"
#include "tests/gui/editor_windows.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/toolbox_commands.h"
#include "toolbox/toolbox_dialog.h"
#include "ui/key_bindings.h"
#include "vram/video_memory_window.h"

namespace {

QKeySequenceEdit* KeyBox(QWidget* dialog, const char* command, int which) {
    return dialog->findChild<QKeySequenceEdit*>(QString("key%1_%2").arg(command).arg(which));
}

QPushButton* Button(QWidget* dialog, const QString& name) {
    return dialog->findChild<QPushButton*>(name);
}

void ClickOk(QWidget* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Shows the Keys page and types `key` into the first key box of `command`.
void PressInKeyBox(QWidget* dialog, const char* command, QKeySequence key) {
    auto* pages = dialog->findChild<QTabWidget*>("settingsPages");
    QVERIFY(pages);
    pages->setCurrentWidget(dialog->findChild<QWidget*>("keysPage"));
    QKeySequenceEdit* box = KeyBox(dialog, command, 0);
    QVERIFY2(box, command);
    box->clear();
    QSignalSpy finished(box, &QKeySequenceEdit::editingFinished);
    const QKeyCombination k = key[0];
    QTest::keyClick(box, k.key(), k.keyboardModifiers());
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 10000); // the box waits for a second key
    QCOMPARE(box->keySequence(), key);
}

bool Red(QWidget* dialog, const char* command) {
    QKeySequenceEdit* box = KeyBox(dialog, command, 0);
    return box && box->property("clash").toBool();
}

} // namespace

class KeysPageTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    QString mapPath;

    QString UserFile() { return temp.filePath("user") + "/Tarnwick.conf"; }

    // The keys stored in the user's settings: every "Key…" setting and its value.
    QMap<QString, QString> StoredKeys() {
        QSettings settings(UserFile(), QSettings::IniFormat);
        QMap<QString, QString> keys;
        for (const QString& name : settings.allKeys())
            if (name.startsWith("Key")) keys[name] = settings.value(name).toString();
        return keys;
    }

    // Runs `act` on the Settings dialog opened from the menu; fails when it never opens.
    void WithSettings(std::function<void(SettingsDialog*)> act) {
        bool seen = false;
        WhenDialogOpens<SettingsDialog>(act, &seen);
        ChooseMenu(IDM_SETTINGS);
        QVERIFY2(seen, "the Settings dialog did not open");
    }

    void Start() {
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        ResetDocument();
        AddFloorTile(MapVertex{0, 0, 0, 0});
        QVERIFY(SaveMapFile(mapPath.toStdString())); // the map's own file from now on
    }

    // True when `key` pressed in `widget` saves the map to its file.
    bool KeySaves(QWidget* widget, QKeySequence key) {
        QFile::remove(mapPath);
        if (!FocusIn(widget)) {
            qWarning("no focus in %s", widget->metaObject()->className());
            return false;
        }
        const QKeyCombination k = key[0];
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
        return QFile::exists(mapPath);
    }

    // The keys Help > Controls… shows for the row whose action starts with `action`.
    QString ControlsKeysOf(const QString& action) {
        ShowControlsWindow();
        auto* tree = ControlsWindow()->findChild<QTreeWidget*>("controls");
        QString keys;
        for (int g = 0; tree && g < tree->topLevelItemCount(); ++g)
            for (int r = 0; r < tree->topLevelItem(g)->childCount(); ++r)
                if (tree->topLevelItem(g)->child(r)->text(1).startsWith(action))
                    keys = tree->topLevelItem(g)->child(r)->text(0);
        ControlsWindow()->hide();
        return keys;
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        mapPath = temp.filePath("maps/keys.map");
        Start();
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
    }
    void init() { host->Clear(); }

    void rebindingSaveToF2WorksEverywhereAtOnceAndAfterARestart() {
        QCOMPARE(KeysOf(IDM_SAVE_CURRENT), QList<QKeySequence>{QKeySequence("Ctrl+S")});
        WithSettings([](SettingsDialog* dialog) {
            auto* filter = dialog->findChild<QLineEdit*>("keysFilter");
            QVERIFY(filter);
            QTest::keyClicks(filter, "current file");
            auto* table = dialog->findChild<QTableWidget*>("keys");
            int shown = 0;
            for (int row = 0; row < table->rowCount(); ++row)
                shown += table->isRowHidden(row) ? 0 : 1;
            QCOMPARE(shown, 1); // Save to Current File alone
            PressInKeyBox(dialog, "SaveToCurrentFile", QKeySequence(Qt::Key_F2));
            QVERIFY(!Red(dialog, "SaveToCurrentFile"));
            ClickOk(dialog);
        });
        QCOMPARE(frame->CommandAction(IDM_SAVE_CURRENT)->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(ControlsKeysOf("File > Save to Current File"), QString("F2"));
        const QMap<QString, QString> stored{{"KeySaveToCurrentFile", "F2"}};
        QCOMPARE(StoredKeys(), stored);
        for (const EditorWindow& window : EditorWindows(frame)) {
            const char* name = window.name;
            QWidget* widget = window.keysWidget();
            QVERIFY2(widget, name);
            QVERIFY2(KeySaves(widget, QKeySequence(Qt::Key_F2)), qPrintable(QString("F2 in ") + name));
            QVERIFY2(!KeySaves(widget, QKeySequence("Ctrl+S")), qPrintable(QString("Ctrl+S in ") + name));
        }

        delete frame; // and start again from the settings
        frame = nullptr;
        ResetAllKeys();
        Start();
        QCOMPARE(frame->CommandAction(IDM_SAVE_CURRENT)->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(ControlsKeysOf("File > Save to Current File"), QString("F2"));
        QVERIFY(KeySaves(hPreviewWnd, QKeySequence(Qt::Key_F2)));
        QVERIFY(!KeySaves(hTopWnd, QKeySequence("Ctrl+S")));
    }

    // F2 given to Export As too: both rows red and OK refused, told; Reset on Export As
    // resolves it; Reset All brings Ctrl+S back, and the settings hold no key.
    void aClashKeepsTheDialogOpenUntilReset() {
        bool refused = false, stillOpen = false, redBoth = false, clearedByReset = false;
        WithSettings([&](SettingsDialog* dialog) {
            PressInKeyBox(dialog, "ExportAs", QKeySequence(Qt::Key_F2));
            redBoth = Red(dialog, "ExportAs") && Red(dialog, "SaveToCurrentFile") && !Red(dialog, "Undo");
            ClickOk(dialog);
            refused = host->messages.size() == 1 && host->messages[0].text.find("F2") != std::string::npos;
            stillOpen = dialog->isVisible();
            QTest::mouseClick(Button(dialog, "resetExportAs"), Qt::LeftButton);
            clearedByReset = !Red(dialog, "ExportAs") && !Red(dialog, "SaveToCurrentFile") &&
                             KeyBox(dialog, "ExportAs", 0)->keySequence().isEmpty();
            QTest::mouseClick(Button(dialog, "resetAllKeys"), Qt::LeftButton);
            QCOMPARE(KeyBox(dialog, "SaveToCurrentFile", 0)->keySequence(), QKeySequence("Ctrl+S"));
            ClickOk(dialog);
        });
        QVERIFY(redBoth);
        QVERIFY(refused);
        QVERIFY(stillOpen);
        QVERIFY(clearedByReset);
        QCOMPARE(KeysOf(IDM_SAVE_CURRENT), QList<QKeySequence>{QKeySequence("Ctrl+S")});
        QCOMPARE(frame->CommandAction(IDM_SAVE_CURRENT)->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(StoredKeys(), (QMap<QString, QString>{}));
        QVERIFY(KeySaves(hTopWnd, QKeySequence("Ctrl+S")));
        QVERIFY(!KeySaves(hTopWnd, QKeySequence(Qt::Key_F2)));
    }

    // Keys written into the settings by hand, read at start-up: a readable one works,
    // one that names no key is told and leaves its command the default keys.
    void storedKeysAreReadAtStartUp() {
        {
            QSettings settings(UserFile(), QSettings::IniFormat);
            settings.setValue("KeyUndo", "F7");
            settings.setValue("KeyRedo", "Ctrl+NoSuchKey");
        }
        delete frame;
        frame = nullptr;
        host->Clear();
        Start();
        QCOMPARE(KeysOf(IDM_UNDO), QList<QKeySequence>{QKeySequence(Qt::Key_F7)});
        QCOMPARE(frame->CommandAction(IDM_UNDO)->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(KeysTextOf(IDM_REDO), std::string("Ctrl+Shift+Z, Ctrl+Y"));
        QCOMPARE(int(host->messages.size()), 1);
        QVERIFY(host->messages[0].text.find("KeyRedo") != std::string::npos);
        QVERIFY(host->messages[0].text.find("NoSuchKey") != std::string::npos);
        {
            QSettings settings(UserFile(), QSettings::IniFormat);
            settings.remove("KeyUndo");
            settings.remove("KeyRedo");
        }
        delete frame;
        frame = nullptr;
        Start();
        QCOMPARE(KeysOf(IDM_UNDO), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    }

    // A frame-wide command given a plain letter: the letter still types into the
    // toolbox's height box, and works as the command elsewhere.
    void aPlainKeyIsNeverTakenFromATextBox() {
        QVERIFY(SetKeysText(IDM_UNDO, "K"));
        ShowChangedKeys();
        QAction* undo = frame->CommandAction(IDM_UNDO);
        QSignalSpy ran(undo, &QAction::triggered);
        auto* box = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QVERIFY(box);
        QVERIFY(FocusIn(box));
        undo->setEnabled(true);
        QTest::keyClick(box, Qt::Key_K);
        QCOMPARE(ran.count(), 0);
        QVERIFY(FocusIn(hTopWnd));
        undo->setEnabled(true);
        QTest::keyClick(hTopWnd, Qt::Key_K);
        QCOMPARE(ran.count(), 1);
        ResetAllKeys();
        ShowChangedKeys();
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
    }

    // A view's key changed on the page: the top view moves the selection with the new
    // key, and the old one no longer does.
    void aViewsKeyChangesInTheView() {
        WithSettings([](SettingsDialog* dialog) {
            PressInKeyBox(dialog, "MoveSelectionLeft", QKeySequence(Qt::Key_J));
            ClickOk(dialog);
        });
        ResetDocument();
        AddFloorTile(MapVertex{0, 0, 0, 0});
        doc.selection[0] = {SELECT_FLOOR, 0};
        doc.numSelected = 1;
        QVERIFY(FocusIn(hTopWnd));
        const int x = doc.vertices[doc.floors[0].vertexIndex[0]].x;
        QTest::keyClick(hTopWnd, Qt::Key_Left);
        QCOMPARE(int(doc.vertices[doc.floors[0].vertexIndex[0]].x), x);
        QTest::keyClick(hTopWnd, Qt::Key_J);
        QCOMPARE(int(doc.vertices[doc.floors[0].vertexIndex[0]].x), x - 600);
        QCOMPARE(ControlsKeysOf("moves the selected tiles one tile left"), QString("J"));
        // A preview key with Ctrl: the preview takes it and frames the map; Home no
        // longer does.
        WithSettings([](SettingsDialog* dialog) {
            PressInKeyBox(dialog, "FrameMap", QKeySequence("Ctrl+J"));
            ClickOk(dialog);
        });
        QVERIFY(FocusIn(hPreviewWnd));
        const double z = doc.previewZ, y = doc.previewY;
        QTest::keyClick(hPreviewWnd, Qt::Key_Home);
        QVERIFY(doc.previewZ == z && doc.previewY == y);
        QTest::keyClick(hPreviewWnd, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(doc.previewZ != z || doc.previewY != y);
        WithSettings([](SettingsDialog* dialog) {
            QTest::mouseClick(Button(dialog, "resetAllKeys"), Qt::LeftButton);
            ClickOk(dialog);
        });
        QCOMPARE(StoredKeys(), (QMap<QString, QString>{}));
    }
};

QTEST_MAIN(KeysPageTest)
#include "keys_page_test.moc"
