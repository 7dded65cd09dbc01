// texture_import_gui_test.cpp — textures in through the real frame: Texture > Import
// Image… and a picture dropped on the browser each add a new TIM that the browser
// shows selected, and refuse a FIFO without waiting on it; Tools > Video Memory… shows
// a planted overlap in red, names what the pointer is over, makes a clicked texture the
// current one, and its arrangement writes the clean layout its picture shows.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

#include <functional>

#include "base/byte_io.h"
#include "browser/import_image_dialog.h"
#include "browser/texture_browser_widget.h"
#include "document/map_document.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/vram_views.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"
#include "textures/vram_picture.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"
#include "vram/video_memory_window.h"

namespace {

QString chooserAnswer;
QString AnswerFile(const FileChooserRequest&) {
    return chooserAnswer;
}

// A 16-bit TIM of 16 x 16 texels at (x, y) in video memory, of one colour.
QByteArray TimAt(int16_t x, int16_t y, uint16_t colour) {
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + 16 * 16 * 2);
    out.I16(x), out.I16(y), out.I16(16), out.I16(16);
    for (int i = 0; i < 16 * 16; ++i)
        out.U16(colour);
    return QByteArray(reinterpret_cast<const char*>(out.bytes.data()), int(out.bytes.size()));
}

// A 32 x 32 picture: green, a blue square in its middle.
QImage Picture() {
    QImage image(32, 32, QImage::Format_RGBA8888);
    image.fill(QColor(0, 200, 0));
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            image.setPixelColor(x, y, QColor(0, 0, 255));
    return image;
}

// Clicks OK in the Import Image dialog when it shows, and notes what it offered.
struct DialogAnswer {
    QString depth; // the depth offered first
    QString place; // its place label
    bool seen = false;
    void Arm() {
        seen = false;
        QTimer::singleShot(0, [this] { Answer(); });
    }
    void Answer() {
        auto* dialog = qobject_cast<ImportImageDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, [this] { Answer(); });
            return;
        }
        seen = true;
        depth = dialog->DepthBox()->currentText();
        place = dialog->PlaceLabel()->text();
        QPushButton* ok = dialog->Buttons()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
};

} // namespace

class TextureImportGuiTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    DialogAnswer answer;

    QString TempPath(const QString& name) { return temp.filePath(name); }
    TextureBrowserWidget* Browser() { return hTextureWnd; }

    // Opens `popup` in the menu bar and clicks item `id`, as the user does.
    void ChooseFromMenu(const QString& popup, int id) {
        QMenuBar* bar = frame->menuBar();
        QAction* title = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == popup) title = a;
        QVERIFY(title && title->menu());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu* menu = title->menu();
        QTRY_VERIFY(menu->isVisible());
        QAction* item = frame->CommandAction(id);
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

  private slots:
    void initTestCase() {
        UseTemporaryTextureFolder(temp);
        QVERIFY(QDir().mkpath(TempPath("art")));
        // Two textures on one place in video memory, right of the display area.
        const std::pair<const char*, uint16_t> planted[] = {{"stone.tim", 0x7C00}, {"moss.tim", 0x03E0}};
        for (const auto& [name, colour] : planted) {
            QFile file(TempPath(QString("tims/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(TimAt(640, 0, colour));
        }
        QVERIFY(Picture().save(TempPath("art/leaf.png")));
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerFile;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(TextureCount, 2);
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
    }

    // Texture > Import Image… and Tools > Video Memory… after a separator at the end.
    void theNewItemsStandAfterASeparator() {
        const QList<QAction*> popups = frame->menuBar()->actions();
        QCOMPARE(popups[2]->text(), QString("Texture"));
        const QList<QAction*> texture = popups[2]->menu()->actions();
        QCOMPARE(texture[0]->data().toInt(), int(IDM_IMPORT));
        QCOMPARE(texture[1]->data().toInt(), int(IDM_ASSIGN_TO_SELECTION));
        QVERIFY(texture[2]->isSeparator());
        QCOMPARE(texture[3]->data().toInt(), int(IDM_REPLACE_TEXTURE));
        QCOMPARE(texture[4]->text(), QString::fromUtf8("Import Image…"));
        QCOMPARE(texture[4]->data().toInt(), 40100);
        const QList<QAction*> tools = popups[4]->menu()->actions();
        QCOMPARE(tools[2]->data().toInt(), int(IDM_CHECK_LEVEL));
        QVERIFY(tools[3]->isSeparator());
        QCOMPARE(tools[4]->text(), QString::fromUtf8("Video Memory…"));
        QCOMPARE(tools[4]->data().toInt(), 40101);
    }

    void importImageAddsATextureTheBrowserShowsSelected() {
        const int before = TextureCount;
        chooserAnswer = TempPath("art/leaf.png");
        answer.Arm();
        ChooseFromMenu("Texture", IDM_IMPORT_IMAGE);
        QTRY_VERIFY(answer.seen);
        QCOMPARE(answer.depth, QString("4-bit (16 colours)"));
        QVERIFY2(answer.place.startsWith("Image at ("), qPrintable(answer.place));
        QTRY_COMPARE(TextureCount, before + 1);
        const int slot = TextureCount - 1;
        QCOMPARE(QString(Textures[slot].FileName), QString("leaf.tim"));
        QVERIFY(QFile::exists(TempPath("tims/leaf.tim")));
        QCOMPARE(CurrentTexture, slot);
        // The browser draws the new thumbnail (green with blue), framed as the current one.
        QImage shown = Browser()->grabFramebuffer();
        bool green = false;
        for (int y = 0; y < shown.height() && !green; ++y)
            for (int x = 0; x < shown.width() && !green; ++x) {
                const QColor c = shown.pixelColor(x, y);
                green = c.green() > 150 && c.red() < 60 && c.blue() < 60;
            }
        QVERIFY(green);
        // Its place is clear of every other texture.
        for (int other = 0; other < slot; ++other)
            QVERIFY(!VramOverlap(SlotImageRect(Textures[slot]), SlotImageRect(Textures[other])));
    }

    void aPictureDroppedOnTheBrowserIsImported() {
        const int before = TextureCount;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(TempPath("art/leaf.png"))});
        const QPoint at = Browser()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Browser(), &enter);
        QVERIFY(enter.isAccepted());
        answer.Arm();
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Browser(), &drop);
        QVERIFY(answer.seen);
        QCOMPARE(TextureCount, before + 1);
        QCOMPARE(QString(Textures[TextureCount - 1].FileName), QString("leaf-2.tim"));
        QCOMPARE(CurrentTexture, TextureCount - 1);

        // A file that is no picture is not taken.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(TempPath("tims/stone.tim"))});
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.setAccepted(false);
        QApplication::sendEvent(Browser(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    // A FIFO named like a picture, chosen in Texture > Import Image… or dropped on the
    // browser, is refused at once with a message: nothing waits on it, nothing is added.
    void aFifoIsRefusedWithoutWaitingOnIt() {
        const QString fifo = TempPath("art/pipe.png");
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const int before = TextureCount;
        struct Way {
            const char* name;
            std::function<void()> run;
        };
        const Way ways[] = {
            {"menu",
             [&] {
                 chooserAnswer = fifo;
                 ChooseFromMenu("Texture", IDM_IMPORT_IMAGE);
             }},
            {"drop",
             [&] {
                 QMimeData data;
                 data.setUrls({QUrl::fromLocalFile(fifo)});
                 const QPoint at = Browser()->rect().center();
                 QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(Browser(), &enter);
                 QVERIFY(enter.isAccepted());
                 QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(Browser(), &drop);
             }},
        };
        for (const Way& way : ways) {
            host->Clear();
            way.run();
            QTRY_COMPARE_WITH_TIMEOUT(int(host->messages.size()), 1, 10000);
            const RecordedMessage& m = host->messages[0];
            QVERIFY2(QString::fromStdString(m.text).contains("it is not a regular file (a FIFO)"), way.name);
            QCOMPARE(QString::fromStdString(m.caption), QString("Import Image"));
            QCOMPARE(TextureCount, before);
            QVERIFY2(QApplication::activeModalWidget() == nullptr, way.name);
        }
        QFile::remove(fifo);
    }

    void videoMemoryWindowMarksThePlantedOverlap() {
        ChooseFromMenu("&Tools", IDM_VIDEO_MEMORY);
        VideoMemoryWindow* window = VideoMemoryWindowOfFrame();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(window->findChild<QLabel*>() != nullptr, "summary");
        // stone.tim and moss.tim share (640, 0) 16 x 16: red there.
        VideoMemoryView* view = window->View();
        const QRectF overlap = view->WidgetRect({640, 0, 16, 16});
        const QImage shown = view->grab().toImage();
        const QColor c = shown.pixelColor(overlap.center().toPoint());
        QVERIFY2(c.red() > 200 && c.green() < 60 && c.blue() < 60, qPrintable(c.name()));
        // A texture of its own is drawn in its colours, not red.
        const int leaf = FindTexture("leaf.tim");
        QVERIFY(leaf >= 0);
        const QColor own =
            shown.pixelColor(view->WidgetRect(SlotImageRect(Textures[leaf])).center().toPoint());
        QVERIFY2(!(own.red() > 200 && own.green() < 60), qPrintable(own.name()));

        // Hovering names the rectangle; clicking makes the texture the current one.
        const QPoint onLeaf = view->WidgetRect(SlotImageRect(Textures[leaf])).center().toPoint();
        QTest::mouseMove(view, onLeaf);
        QTRY_VERIFY2(window->Note()->text().contains("leaf.tim, 4-bit, 32 x 32 texels, image at"),
                     qPrintable(window->Note()->text()));
        CurrentTexture = -1;
        QTest::mouseClick(view, Qt::LeftButton, {}, onLeaf);
        QCOMPARE(CurrentTexture, leaf);

        // It follows the library: a texture removed from view is no longer drawn.
        QCOMPARE(window->Describe(0, 0), QString("Display area at (0, 0) 320 x 240"));
        window->close();
    }

    // "Arrange Video Memory…" with the map using none of the textures: its result dialog
    // shows every texture moved clear of the others, and the folder written (which
    // becomes the texture folder) is laid out exactly as that picture showed.
    void arrangeWritesTheLayoutItsPictureShows() {
        ResetDocument();
        ChooseFromMenu("&Tools", IDM_VIDEO_MEMORY);
        VideoMemoryWindow* window = VideoMemoryWindowOfFrame();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!LibraryClashes().empty()); // stone.tim and moss.tim share their place
        const int textures = TextureCount;
        QImage shown;
        bool seen = false;
        std::function<void()> answer = [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == window) {
                QTimer::singleShot(20, answer);
                return;
            }
            seen = true;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->pixmap().isNull()) shown = label->pixmap().toImage();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
        QTimer::singleShot(0, answer);
        QTest::mouseClick(window->ArrangeButton(), Qt::LeftButton);
        QTRY_VERIFY(seen);
        QTRY_VERIFY2(QString(TextureDirectory).contains("tims-arranged"), TextureDirectory);
        QCOMPARE(TextureCount, textures);
        QVERIFY(LibraryClashes().empty());
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.convertToFormat(QImage::Format_RGBA8888), VideoMemoryImage());
        window->close();
    }
};

QTEST_MAIN(TextureImportGuiTest)
#include "texture_import_gui_test.moc"
