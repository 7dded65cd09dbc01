// texture_watch_test.cpp — the running editor following its texture folder on disk: a
// TIM overwritten, replaced by rename twice, removed and restored shows in the library
// and the browser, with the map's bytes and the undo history as they were; files that
// are not TIMs cause no rebuild.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/texture_names.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/start_up.h"
#include "shell/texture_watch.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "tests/support/tim_image.h"
#include "textures/texture_library.h"
#include "ui/view_host.h"

namespace {

// A 16-bit TIM of 16 x 16 texels of one colour (15-bit, red in the low bits), right of
// the display area.
QByteArray TimOfColour(uint16_t colour) {
    Tim tim; // 16-bit, at (640, 0)
    tim.fileWidth = tim.height = 16;
    for (int i = 0; i < 16 * 16; ++i)
        tim.pixels.push_back(static_cast<uint8_t>(colour & 0xFF)),
            tim.pixels.push_back(static_cast<uint8_t>(colour >> 8));
    const std::vector<uint8_t> bytes = tim.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The red byte of the library's brick.tim's first texel, or -1 when it is not there.
int BrickRed() {
    const int slot = FindTexture("brick.tim");
    return slot < 0 ? -1 : Textures[slot].bitmap[0];
}

} // namespace

class TextureWatchTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    QString Tims(const QString& name) { return temp.filePath("tims/" + name); }
    void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
    }
    // Written beside, then renamed over the TIM, as paint programs save.
    void ReplaceByRename(uint16_t colour) {
        Write(Tims("brick.tim.new"), TimOfColour(colour));
        QVERIFY(std::rename(Tims("brick.tim.new").toLocal8Bit().constData(),
                            Tims("brick.tim").toLocal8Bit().constData()) == 0);
    }

  private slots:
    void initTestCase() {
        UseTemporaryTextureFolder(temp);
        Write(Tims("brick.tim"), TimOfColour(0x001F)); // red
        Write(Tims("stone.tim"), TimOfColour(0x03E0)); // green
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(TextureCount, 2);
        // Two tiles, one with each texture.
        for (int x = 0; x < 2; ++x) {
            const int f = AddFloorTile({static_cast<int16_t>(x * TILESIZE), 0, 0, 0});
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
            doc.floors[f].TexId = FindTexture(x == 0 ? "brick.tim" : "stone.tim");
        }
        RegenerateWalls();
        undoHistory.Reset();
        UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_NOW);
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
        TextureCount = 0;
    }

    // Every kind of change to brick.tim shows in the library, the map's bytes and the
    // history staying as they were; the polygon keeps its name while the file is gone
    // (its slot is then none, as after switching to a folder without the file) and is
    // textured again, byte for byte as before, when it comes back.
    void changesOnDiskReachTheLibrary() {
        const std::vector<uint8_t> bytes = MapBytes();
        const bool couldUndo = undoHistory.CanUndo();
        QCOMPARE(BrickRed(), 0xF8);

        Write(Tims("brick.tim"), TimOfColour(0x0010)); // overwritten in place: a darker red
        QTRY_COMPARE_WITH_TIMEOUT(BrickRed(), 0x80, 10000);
        ReplaceByRename(0x0008);
        QTRY_COMPARE_WITH_TIMEOUT(BrickRed(), 0x40, 10000);
        ReplaceByRename(0x0004); // the second rename: the new file is still watched
        QTRY_COMPARE_WITH_TIMEOUT(BrickRed(), 0x20, 10000);
        QCOMPARE(MapBytes(), bytes);

        QVERIFY(QFile::remove(Tims("brick.tim")));
        QTRY_COMPARE_WITH_TIMEOUT(BrickRed(), -1, 10000);
        QCOMPARE(TextureCount, 1);
        QCOMPARE(doc.floors[0].TexId, -1);
        QCOMPARE(PolygonTextureName(doc.floors[0]), std::string("brick.tim"));

        Write(Tims("brick.tim"), TimOfColour(0x0004));
        QTRY_COMPARE_WITH_TIMEOUT(BrickRed(), 0x20, 10000);
        QCOMPARE(doc.floors[0].TexId, FindTexture("brick.tim"));
        QCOMPARE(MapBytes(), bytes);
        QCOMPARE(undoHistory.CanUndo(), couldUndo);
    }

    // A TIM that cannot be read leaves the others and is named on the status line.
    void aBrokenTimIsNamed() {
        Write(Tims("cracked.tim"), QByteArray("not a TIM"));
        QTRY_VERIFY_WITH_TIMEOUT(QString(StatusText()).contains("cracked.tim could not be read"), 10000);
        QString names;
        for (int i = 0; i < TextureCount; ++i)
            names += QString(Textures[i].FileName) + " ";
        QVERIFY2(TextureCount == 2, qPrintable(names + StatusText()));
        QVERIFY(QFile::remove(Tims("cracked.tim")));
        QTRY_VERIFY_WITH_TIMEOUT(QString(StatusText()).contains("reloaded"), 10000);
    }

    // A thousand other files written in the folder make no rebuild.
    void otherFilesCostNoRebuild() {
        QTest::qWait(2 * TEXTURE_WATCH_GATHER_MS); // whatever was pending has settled
        const int before = TextureWatchRebuilds();
        for (int i = 0; i < 1000; ++i)
            Write(Tims(QString("note%1.txt").arg(i)), "x");
        // Long enough for the gathered changes to be looked at.
        QTest::qWait(4 * TEXTURE_WATCH_GATHER_MS);
        QCOMPARE(TextureWatchRebuilds(), before);
    }
};

QTEST_MAIN(TextureWatchTest)
#include "texture_watch_test.moc"
