// gl_view_fault_test.cpp — a GL view whose surface format or context cannot be had
// says so once, through the host, instead of staying blank without a word. The
// failure is injected where the view checks its surface and context (Mesa rarely
// refuses one).
#include <QOpenGLWidget>
#include <QtTest>
#include <string>

#include "preview/preview_widget.h"
#include "shell/frame_views.h"
#include "tests/support/recording_host.h"
#include "ui/gl_support.h"

class GlViewFaultTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;

    // The three GL views, each made by the frame's factory and shown.
    QList<QWidget*> ShowViews() {
        QList<QWidget*> views = {CreatePreview(nullptr), CreateTopView(nullptr), CreateTextureBrowser(nullptr)};
        for (QWidget* view : views) {
            view->resize(200, 200);
            view->show();
            if (!QTest::qWaitForWindowExposed(view)) return {};
        }
        return views;
    }

    void CloseViews(const QList<QWidget*>& views) {
        qDeleteAll(views);
        hPreviewWnd = nullptr;
        hTopWnd = nullptr;
        hTextureWnd = nullptr;
    }

private slots:
    void init() { host.Clear(); }
    void cleanup() { InjectGlViewFault(GL_VIEW_OK); }

    void aWorkingViewSaysNothing() {
        QList<QWidget*> views = ShowViews();
        QVERIFY(!views.isEmpty());
        for (QWidget* view : views) view->repaint();
        QTest::qWait(50);
        QVERIFY(host.messages.empty());
        QCOMPARE(CheckGlView(hPreviewWnd), GL_VIEW_OK);
        CloseViews(views);
    }

    void eachViewReportsItsFaultOnce_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("no surface format") << static_cast<int>(GL_VIEW_NO_FORMAT) << "ChoosePixelFormat failed";
        QTest::newRow("no context") << static_cast<int>(GL_VIEW_NO_CONTEXT) << "SetPixelFormat failed";
    }
    void eachViewReportsItsFaultOnce() {
        QFETCH(int, fault);
        QFETCH(QString, text);
        InjectGlViewFault(static_cast<GlViewFault>(fault));
        QList<QWidget*> views = ShowViews();
        QVERIFY(!views.isEmpty());
        QTRY_COMPARE(static_cast<int>(host.messages.size()), 3);
        // Painting again, or resizing, does not repeat the message.
        for (QWidget* view : views) {
            view->resize(240, 180);
            view->repaint();
        }
        QTest::qWait(50);
        QCOMPARE(static_cast<int>(host.messages.size()), 3);
        for (const auto& message : host.messages) {
            QCOMPARE(QString::fromStdString(message.text), text);
            QCOMPARE(QString::fromStdString(message.caption), QString("Error"));
            QVERIFY(!message.ownedByFrame);
        }
        CloseViews(views);
    }
};

QTEST_MAIN(GlViewFaultTest)
#include "gl_view_fault_test.moc"
