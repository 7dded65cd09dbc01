// level_check_fixes_test.cpp — the Level Check window's quick fixes in the real frame,
// clicked as the user does: each fix on a small map with its finding (the finding gone,
// the map otherwise what the fix alone makes of it, one Undo bringing it back), a stale
// finding refused, all of 500 duplicates fixed as one step; the window's place and its
// messages shown whole.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>

#include "base/byte_io.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/texture_names.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/level_check_fix.h"
#include "levelcheck/level_check_fix_bar.h"
#include "levelcheck/level_check_window.h"
#include "levelcheck/texture_chooser.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/vram_views.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/gui/level_check_test_setup.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"
#include "vram/video_memory_window.h"

namespace {

// A row of `n` tiles along x, floors and walls textured with stone.
void StoneRow(int n) {
    for (int x = 0; x < n; ++x)
        Texture(doc.floors[AddFloorTile({static_cast<int16_t>(x * 600), 0, 0, 0})], "stone.tim");
    RegenerateWalls();
    for (int w = 0; w < doc.numWalls; ++w)
        Texture(ActiveWalls()[w], "stone.tim");
}

void AddEntity(const char* name, float x, float z, bool light, float intensity = 1) {
    Entity& e = doc.entities[doc.numEntities];
    e = Entity{};
    e.id = doc.numEntities++;
    std::strcpy(e.name, name);
    e.x = x, e.z = z;
    e.lightEnabled = light;
    e.red = e.green = e.blue = 1;
    e.intensity = intensity;
}

// The map as a command finds it: edge flags and lighting current, no history.
void Settle() {
    RefreshEdgeFlags();
    ComputeVertexLighting();
    undoHistory.Reset();
    undoHistory.SetClean();
}

// The map's bytes apart from the view state (choosing a finding centres the top view).
QByteArray Bytes() {
    const std::vector<uint8_t> bytes = ::MapBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

int OfKind(const std::vector<LevelCheckFinding>& findings, LevelCheckKind kind) {
    int n = 0;
    for (const LevelCheckFinding& f : findings)
        n += f.kind == kind;
    return n;
}

// Runs `act` on the modal dialog named `name` once it is up.
void WhenModalUp(const char* name, std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || (*name && dialog->objectName() != name) || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

using Fixture = void (*)();

// The fixtures, each with one finding of its kind.
void Untextured() {
    StoneRow(3);
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
}
void KeptNameOnly() {
    StoneRow(2);
    doc.floors[1].TexId = -1;
    doc.floors[1].keptName = KeepTextureName("gone.tim");
}
void Duplicate() {
    StoneRow(2);
    doc.floors[doc.numFloors++] = doc.floors[0];
}
void OffFloors() {
    StoneRow(2);
    AddEntity("lost", 5000, 5000, false);
}
void FarLight() {
    StoneRow(2);
    AddEntity("lamp", 300, 3000, true, 0.5f);
}
// Stone and over.tim, whose images share their place, both used.
void Overlap() {
    StoneRow(2);
    Texture(doc.floors[1], "over.tim");
}

} // namespace

class LevelCheckFixesTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    // Clicks the first row of the finding of `kind`; false when there is none.
    static bool ClickFindingOf(LevelCheckWindow* window, LevelCheckKind kind) {
        QListWidget* list = window->FindingList();
        for (int row = 0; row < list->count(); ++row) {
            if (window->Findings()[row].kind != kind) continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
            return list->currentRow() == row;
        }
        return false;
    }

    static QPushButton* Button(LevelCheckWindow* window, const QString& which) {
        LevelCheckFixBar* bar = window->FixBar();
        return which == "fix"     ? bar->FixButton()
               : which == "other" ? bar->OtherButton()
                                  : bar->FixAllButton();
    }

    // Builds the fixture (none: the map as it stands) as the editor shows it, with its
    // window open.
    LevelCheckWindow* Show(Fixture fixture) {
        if (fixture) {
            ResetDocument();
            ResetWallBanks();
            fixture();
        }
        Settle();
        UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_NOW);
        return OpenLevelCheck();
    }

  private slots:
    void initTestCase() {
        UseTemporaryTextureFolder(temp);
        const struct {
            const char* name;
            int16_t x;
        } tims[] = {{"moss.tim", 656}, {"over.tim", 640}, {"stone.tim", 640}};
        for (const auto& t : tims) {
            QFile file(temp.filePath(QString("tims/") + t.name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(TimAt(t.x, 0));
        }
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(TextureCount, 3);
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
    }
    void init() {
        if (LevelCheckWindow* window = LevelCheckWindowOfFrame()) window->close();
        if (VideoMemoryWindow* memory = VideoMemoryWindowOfFrame()) memory->close();
        CurrentTexture = FindTexture("moss.tim");
        host->Clear();
    }

    void eachFixThroughTheWindow_data() {
        QTest::addColumn<void*>("fixture");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("deleteLight");
        const auto row = [](const char* name, Fixture f, LevelCheckKind kind, const char* button,
                            const char* step, bool deleteLight = false) {
            QTest::newRow(name) << reinterpret_cast<void*>(f) << int(kind) << QString(button) << QString(step)
                                << deleteLight;
        };
        row("untextured: the current texture", Untextured, CHECK_UNTEXTURED, "fix",
            "Fix: Texture Untextured Polygons");
        row("untextured, fixed all", Untextured, CHECK_UNTEXTURED, "all", "Fix: Texture Untextured Polygons");
        row("missing texture: a chosen one", KeptNameOnly, CHECK_TEXTURE_MISSING, "fix",
            "Fix: Replace Missing Texture");
        row("duplicate tile", Duplicate, CHECK_DUPLICATE_TILE, "fix", "Fix: Delete Duplicate Tiles");
        row("entity off the floors", OffFloors, CHECK_ENTITY_OFF_FLOORS, "fix",
            "Fix: Move Entity onto a Floor");
        row("light: its reach widened", FarLight, CHECK_LIGHT_REACHES_NOTHING, "fix",
            "Fix: Widen Light's Reach");
        row("light: deleted", FarLight, CHECK_LIGHT_REACHES_NOTHING, "other", "Fix: Delete Light", true);
    }
    void eachFixThroughTheWindow() {
        QFETCH(void*, fixture);
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, step);
        QFETCH(bool, deleteLight);
        const Fixture make = reinterpret_cast<Fixture>(fixture);
        const LevelCheckKind k = static_cast<LevelCheckKind>(kind);

        // What the fix alone makes of the map (the missing texture replaced by moss).
        ResetDocument();
        ResetWallBanks();
        make();
        Settle();
        static MapDocument built; // tiles take colours of their own: the same map twice
        built = doc;
        std::vector<LevelCheckFinding> of;
        for (const LevelCheckFinding& f : CheckLevel())
            if (f.kind == k) of.push_back(f);
        QCOMPARE(int(of.size()), 1);
        LevelCheckFixChoice choice;
        choice.texture = LevelCheckFixNeedsTexture(k) ? FindTexture("moss.tim") : -1;
        choice.deleteLight = deleteLight;
        QVERIFY(FixLevelCheckFindings(of, choice, LevelCheckStamp(), nullptr));
        const QByteArray fixed = Bytes();

        doc = built;
        LevelCheckWindow* window = Show(nullptr);
        QVERIFY(window);
        const QByteArray before = Bytes();
        QVERIFY(ClickFindingOf(window, k));
        QPushButton* b = Button(window, button);
        QVERIFY(b->isVisible());
        QVERIFY(b->isEnabled());
        if (k == CHECK_TEXTURE_MISSING) {
            // The chooser lists the library; moss is clicked and OK.
            WhenModalUp("textureChooser", [](QDialog* d) {
                auto* chooser = static_cast<TextureChooser*>(d);
                QListWidget* names = chooser->Names();
                QCOMPARE(names->count(), 3);
                const QList<QListWidgetItem*> moss = names->findItems("moss.tim", Qt::MatchExactly);
                QCOMPARE(moss.size(), 1);
                QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                                  names->visualItemRect(moss[0]).center());
                QTest::mouseClick(chooser->OkButton(), Qt::LeftButton);
            });
        }
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(Bytes(), fixed);
        QCOMPARE(OfKind(window->Findings(), k), 0); // checked again: the finding is gone
        QVERIFY2(window->Note()->text().contains(step), qPrintable(window->Note()->text()));
        QCOMPARE(QString(undoHistory.UndoName()), step);
        QCOMPARE(undoHistory.Position(), 1);

        // One Undo brings the finding back.
        ClickMenuItem("&Edit", IDM_UNDO);
        QCOMPARE(Bytes(), before);
        QCOMPARE(OfKind(window->Findings(), k), 1);
    }

    // Nothing to texture with, or the chooser cancelled: nothing changes.
    void aFixWithoutItsChoiceChangesNothing() {
        LevelCheckWindow* window = Show(Untextured);
        const QByteArray before = Bytes();
        CurrentTexture = -1;
        QVERIFY(ClickFindingOf(window, CHECK_UNTEXTURED));
        QTest::mouseClick(window->FixBar()->FixButton(), Qt::LeftButton);
        QVERIFY(window->Note()->text().contains("texture browser"));
        QCOMPARE(Bytes(), before);
        QVERIFY(!undoHistory.CanUndo());

        window = Show(KeptNameOnly);
        const QByteArray missing = Bytes();
        QVERIFY(ClickFindingOf(window, CHECK_TEXTURE_MISSING));
        WhenModalUp("textureChooser", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QTest::mouseClick(window->FixBar()->FixButton(), Qt::LeftButton);
        QCOMPARE(Bytes(), missing);
        QVERIFY(!undoHistory.CanUndo());
        QCOMPARE(OfKind(window->Findings(), CHECK_TEXTURE_MISSING), 1);
        // The other way: its polygons selected.
        QTest::mouseClick(window->FixBar()->OtherButton(), Qt::LeftButton);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].index, 1);
    }

    // The map changed behind the window's back: the fix is refused and nothing changes.
    void aStaleFindingIsRefused() {
        LevelCheckWindow* window = Show(Duplicate);
        QVERIFY(ClickFindingOf(window, CHECK_DUPLICATE_TILE));
        const uint64_t shown = window->Stamp();
        doc.floors[1].colour[0] ^= 1; // an edit no refresh reported
        const QByteArray changed = Bytes();
        QVERIFY(LevelCheckStamp() != shown);
        QTest::mouseClick(window->FixBar()->FixButton(), Qt::LeftButton);
        QVERIFY2(window->Note()->text().contains("changed since the check"),
                 qPrintable(window->Note()->text()));
        QCOMPARE(Bytes(), changed);
        QVERIFY(!undoHistory.CanUndo());
        // The window checked again; the fix now goes through.
        QCOMPARE(window->Stamp(), LevelCheckStamp());
        QVERIFY(ClickFindingOf(window, CHECK_DUPLICATE_TILE));
        QTest::mouseClick(window->FixBar()->FixButton(), Qt::LeftButton);
        QCOMPARE(OfKind(window->Findings(), CHECK_DUPLICATE_TILE), 0);
    }

    // 500 tiles, each lying twice: "Fix all of this kind" is one step.
    void fixingAllOf500DuplicatesIsOneStep() {
        LevelCheckWindow* window = Show([] {
            for (int i = 0; i < 500; ++i)
                Texture(doc.floors[AddFloorTile({static_cast<int16_t>(600 * (i % 25)), 0,
                                                 static_cast<int16_t>(600 * (i / 25)), 0})],
                        "stone.tim");
            for (int i = 0; i < 500; ++i)
                doc.floors[doc.numFloors++] = doc.floors[i];
        });
        QVERIFY(window);
        QCOMPARE(OfKind(window->Findings(), CHECK_DUPLICATE_TILE), 500);
        const QByteArray before = Bytes();
        QVERIFY(ClickFindingOf(window, CHECK_DUPLICATE_TILE));
        QTest::mouseClick(window->FixBar()->FixAllButton(), Qt::LeftButton);
        QCOMPARE(doc.numFloors, 500);
        QCOMPARE(OfKind(window->Findings(), CHECK_DUPLICATE_TILE), 0);
        QCOMPARE(undoHistory.Position(), 1);
        ClickMenuItem("&Edit", IDM_UNDO);
        QCOMPARE(Bytes(), before);
        QCOMPARE(OfKind(window->Findings(), CHECK_DUPLICATE_TILE), 500);
    }

    // A finding about video memory opens Arrange Video Memory; cancelled, nothing changes.
    void aVideoMemoryFindingOpensArrange() {
        LevelCheckWindow* window = Show(Overlap);
        const QByteArray before = Bytes();
        QVERIFY(ClickFindingOf(window, CHECK_IMAGE_OVERLAP));
        QPushButton* fix = window->FixBar()->FixButton();
        QCOMPARE(fix->text(), QString::fromUtf8("Arrange Video Memory…"));
        QVERIFY(!window->FixBar()->FixAllButton()->isVisible());
        bool asked = false;
        WhenModalUp("", [&asked](QDialog* d) {
            asked = d->windowTitle() == "Arrange Video Memory";
            d->reject();
        });
        QTest::mouseClick(fix, Qt::LeftButton);
        QTRY_VERIFY(asked);
        QVERIFY(VideoMemoryWindowOfFrame() && VideoMemoryWindowOfFrame()->isVisible());
        QCOMPARE(Bytes(), before);
        QCOMPARE(TextureCount, 3);
    }

    // A right click on a finding offers the same fixes in a menu.
    void theContextMenuOffersTheFixes() {
        LevelCheckWindow* window = Show(FarLight);
        QVERIFY(window);
        QListWidget* list = window->FindingList();
        int row = 0;
        while (row < list->count() && window->Findings()[row].kind != CHECK_LIGHT_REACHES_NOTHING)
            ++row;
        QVERIFY(row < list->count());
        QStringList offered;
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, [timer, &offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            timer->stop();
            for (QAction* a : menu->actions())
                offered << a->text();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
        });
        timer->start();
        // Through the window, as the display delivers it, so that the press opens the menu.
        const QPoint at = list->viewport()->mapTo(window, list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        QTRY_COMPARE(offered, (QStringList{"Widen Its Reach", "Delete Light", "Fix all of this kind"}));
        QTRY_COMPARE(doc.numEntities, 0);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Fix: Delete Light"));
        delete timer;
    }

    // The window opens beside the frame's views, never over the menu bar; it keeps the
    // place the user gives it for the next time it is made, and passes over a kept
    // place on the menu bar.
    void theWindowKeepsOffTheMenuBarAndKeepsItsPlace() {
        QSettings user(temp.filePath("user/Tarnwick.conf"), QSettings::IniFormat);
        user.remove("LevelCheckPlace");
        user.sync();
        delete LevelCheckWindowOfFrame();
        LevelCheckWindow* window = Show(Untextured);
        QVERIFY(window);
        QMenuBar* bar = frame->menuBar();
        const QRect menu(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        QVERIFY(!window->frameGeometry().intersects(menu));
        QVERIFY(!window->geometry().intersects(menu));

        // Moved and resized, then closed: the place is kept.
        const QRect place(menu.left() + 40, menu.bottom() + 60, 700, 400);
        window->setGeometry(place);
        QTRY_COMPARE(window->geometry(), place);
        window->close();
        user.sync();
        QCOMPARE(user.value("LevelCheckPlace").toString(),
                 QString("%1,%2,%3,%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()));
        delete LevelCheckWindowOfFrame();
        window = OpenLevelCheck();
        QVERIFY(window);
        QTRY_COMPARE(window->geometry(), place);

        // A kept place over the menu bar, or one that does not read, is passed over.
        for (const QString& kept :
             {QString("%1,%2,600,400").arg(menu.left()).arg(menu.top()), QString("12,x")}) {
            window->close();
            user.setValue("LevelCheckPlace", kept);
            user.sync();
            delete LevelCheckWindowOfFrame();
            window = OpenLevelCheck();
            QVERIFY(window);
            QVERIFY2(!window->frameGeometry().intersects(menu), qPrintable(kept));
        }
    }

    // Long messages wrap inside the list; the tooltip holds each whole.
    void noMessageIsCut() {
        LevelCheckWindow* window = Show([] {
            StoneRow(12);
            for (int f = 0; f < doc.numFloors; ++f)
                doc.floors[f].textureState = TEXTURE_STATE_UNTEXTURED;
            for (int w = 0; w < doc.numWalls; ++w)
                ActiveWalls()[w].textureState = TEXTURE_STATE_UNTEXTURED;
            AddEntity("a lamp with a long name", 300, 9000, true, 0.25f);
        });
        QVERIFY(window);
        QListWidget* list = window->FindingList();
        QVERIFY(list->count() >= 2);
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            const QString text = item->text();
            QVERIFY2(item->toolTip().endsWith(QString::fromStdString(window->Findings()[row].message)),
                     qPrintable(item->toolTip()));
            const QRect shown = list->visualItemRect(item);
            QVERIFY2(shown.right() <= list->viewport()->width(), qPrintable(text));
            // The lines the item's height gives it hold the text at its width.
            const int lines = shown.height() / metrics.lineSpacing();
            const int width = shown.width() - list->iconSize().width() - 8;
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
            QVERIFY2(
                needed.height() <= lines * metrics.lineSpacing() + 1,
                qPrintable(
                    QString("%1: %2 lines shown, %3 px needed").arg(text).arg(lines).arg(needed.height())));
        }
        QVERIFY(list->item(0)->text().size() > 200); // a message longer than one line
    }

    // The orders: errors first, by kind, by place; Down on the box picks the next.
    void findingsSortByTheOrderChosen() {
        LevelCheckWindow* window = Show([] {
            StoneRow(2);
            AddEntity("far", 9000, -9000, false);
            doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
        });
        QVERIFY(window);
        QComboBox* order = window->OrderBox();
        QCOMPARE(order->currentText(), QString("Errors first"));
        QCOMPARE(window->Findings()[0].kind, CHECK_UNTEXTURED);
        QTest::keyClick(order, Qt::Key_Down);
        QTest::keyClick(order, Qt::Key_Down);
        QCOMPARE(order->currentText(), QString("By place"));
        // The entity at z -9000 lies before the tile at z 0.
        QCOMPARE(window->Findings()[0].kind, CHECK_ENTITY_OFF_FLOORS);
        QCOMPARE(window->FindingList()->item(0)->text(),
                 QString("Warning: Entity \"far\" at x 9000 z -9000 stands over no floor"));
        // Nothing chosen: no fix offered.
        window->FindingList()->setCurrentRow(-1);
        QVERIFY(!window->FixBar()->FixButton()->isEnabled());
        QVERIFY(!window->FixBar()->FixAllButton()->isEnabled());
        QTest::keyClick(order, Qt::Key_Up);
        QTest::keyClick(order, Qt::Key_Up);
        QCOMPARE(window->Findings()[0].kind, CHECK_UNTEXTURED);
    }
};

QTEST_MAIN(LevelCheckFixesTest)
#include "level_check_fixes_test.moc"
