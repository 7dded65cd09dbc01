// frame_input_helpers.h — driving the editor frame's windows from a test as a user
// does: mouse events in the top view, toolbox buttons, menu items and thumbnails in
// the texture browser, answers to modal dialogs; and a temporary working folder for the
// whole frame.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <functional>

#include "browser/texture_browser_widget.h"
#include "document/map_document.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "tests/gui/temporary_settings.h"
#include "textures/texture_library.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"
#include "ui/editing_state.h"

// Texture slot of the sample texture with this file name, or -1.
inline int SlotNamed(const char* name) {
    for (int i = 0; i < TextureCount; ++i)
        if (std::strcmp(Textures[i].FileName, name) == 0) return i;
    return -1;
}

// One mouse event with exactly these buttons and keys, as the window system sends it.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, keys);
    QApplication::sendEvent(w, &event);
}

// A left drag from one pixel to another with pointer movements in between.
inline void LeftDrag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    for (int i = 1; i <= 4; ++i)
        Mouse(w, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, keys);
    Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, keys);
}

// Pixel of the top view over world point (x, z), from its size, position and zoom.
inline QPoint TopPixel(double x, double z) {
    QWidget* view = hTopWnd;
    const double w = view->width(), h = view->height(), span = 512.0 * doc.zoom;
    return QPoint(static_cast<int>(std::lround(w / 2 + (x - doc.TopX) * w / span)),
                  static_cast<int>(std::lround(h / 2 + (-z - doc.TopZ) * h / span)));
}
// Pixel of the top view over the middle of the tile whose corner 0 is (x, z).
inline QPoint TopTile(int x, int z) {
    return TopPixel(x + 300, z + 300);
}

// A click on a toolbox button.
inline void PressToolbox(int id) {
    auto* button = qobject_cast<QAbstractButton*>(hToolboxDlg->Control(id));
    QVERIFY2(button, qPrintable(QString("toolbox button %1").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses a menu item as the user does: the item's action is triggered.
inline void ChooseMenu(int id) {
    QAction* action = hMainWnd->CommandAction(id);
    QVERIFY2(action, qPrintable(QString("menu item %1").arg(id)));
    action->trigger();
}

// Opens popup `title` of the frame's menu bar and clicks item `id` in it, with the mouse.
inline void ClickMenuItem(const QString& title, int id) {
    QMenuBar* bar = hMainWnd->menuBar();
    QAction* popup = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == title) popup = a;
    QVERIFY2(popup && popup->menu(), qPrintable("no popup " + title));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup).center());
    QMenu* menu = popup->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = hMainWnd->CommandAction(id);
    QVERIFY2(item, qPrintable(QString("menu item %1").arg(id)));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Runs `act` on the next modal dialog of type T as soon as it is shown.
template <typename T> inline void WhenDialogOpens(std::function<void(T*)> act, bool* seen) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, seen] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        *seen = true;
        act(dialog);
    });
    poll->start();
}

// The texture browser pixel showing the middle of slot `slot`'s thumbnail.
inline QPoint BrowserPixel(int slot) {
    QWidget* browser = hTextureWnd;
    const double scale = browser->width() / 256.0; // the browser is 256 units across
    const TextureSlot& tp = Textures[slot];
    return QPoint(static_cast<int>(tp.p.w / 2 * scale),
                  static_cast<int>((tp.BrowserY + tp.p.h / 2 + BrowserScrollOffset) * scale));
}

// Click on a thumbnail, then double-click it (Shift held throughout when spanning).
inline void AssignFromBrowser(int slot, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* browser = hTextureWnd;
    QPoint at = BrowserPixel(slot);
    QVERIFY2(browser->rect().contains(at), "thumbnail out of sight in the browser");
    QTest::mouseClick(browser, Qt::LeftButton, keys, at);
    QCOMPARE(CurrentTexture, slot);
    QTest::mouseDClick(browser, Qt::LeftButton, keys, at);
}

// Makes `temp` the frame's whole world before it starts: the sample textures the build
// wrote beside the test programs copied into `work/tims` (the default texture
// directory once `work` is the current folder), the settings in `user` and `system`,
// the autosave under `data`, the export file in `out`, and a `maps` folder.
inline void UseTemporaryWorkFolder(const QTemporaryDir& temp) {
    QVERIFY(temp.isValid());
    const QString samples = QCoreApplication::applicationDirPath() + "/tims";
    QDir sampleDir(samples);
    QVERIFY2(sampleDir.exists(), qPrintable("no sample textures in " + samples));
    QVERIFY(QDir().mkpath(temp.filePath("work/tims")));
    for (const QString& name : sampleDir.entryList({"*.tim"}, QDir::Files))
        QVERIFY(QFile::copy(sampleDir.filePath(name), temp.filePath("work/tims/" + name)));
    QVERIFY(QDir::setCurrent(temp.filePath("work")));
    for (const char* dir : {"maps", "out"})
        QVERIFY(QDir().mkpath(temp.filePath(dir)));
    UseTemporarySettings(temp);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick");
    settings.setValue("ExportPath", temp.filePath("out/level.psx"));
}
