// smoke_probe.cpp — a small library the smoke check preloads into the real editor. It
// watches the running program from inside: once the frame and its child windows are
// shown and painted, it writes what it sees (frame, menu, child windows) into a
// report, saves a screenshot of the whole screen, and closes the frame the way its
// close box would. Without MAPEDIT_SMOKE_REPORT in the environment it does nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int POLL_MS = 100;         // how often the probe looks for the frame
constexpr int SETTLE_MS = 800;       // time given to the first paints once everything is shown
constexpr int GIVE_UP_MS = 20000;    // the report says so when the frame never appears

// The editor's main frame: the shown main window holding the child windows.
QMainWindow* FindFrame() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) return frame;
    return nullptr;
}

// Number of distinct colours in a region of the screenshot (capped at 1000).
int DistinctColours(const QImage& shot, const QRect& region) {
    QSet<QRgb> seen;
    QRect r = region.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right() && seen.size() < 1000; ++x) seen.insert(shot.pixel(x, y) & 0xFFFFFF);
    return seen.size();
}

// A caption on one report line: spaces turned into underscores so fields split on blanks.
QString Field(QString text) { return text.replace(' ', '_'); }

void WriteReport(QMainWindow* frame, const QString& reportPath, const QString& shotPath) {
    QImage shot;
    if (QScreen* screen = QGuiApplication::primaryScreen()) shot = screen->grabWindow(0).toImage();
    bool saved = !shot.isNull() && !shotPath.isEmpty() && shot.save(shotPath, "PNG");

    QFile file(reportPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    QTextStream out(&file);
    QRect frameRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    out << "frame " << (frame->isVisible() ? 1 : 0) << ' ' << frame->width() << ' ' << frame->height() << ' '
        << DistinctColours(shot, frameRect) << ' ' << Field(frame->windowTitle()) << '\n';
    QMenuBar* bar = frame->menuBar();
    out << "menubar " << (bar && bar->isVisible() ? 1 : 0) << ' ' << (bar ? bar->height() : 0) << '\n';
    if (bar)
        for (QAction* popup : bar->actions())
            out << "menu " << Field(popup->text()) << ' ' << (popup->menu() ? popup->menu()->actions().size() : 0)
                << '\n';
    if (auto* desk = qobject_cast<QMdiArea*>(frame->centralWidget())) {
        for (QMdiSubWindow* child : desk->subWindowList()) {
            QRect r(child->mapToGlobal(QPoint(0, 0)), child->size());
            QWidget* inner = child->widget();
            QRect innerRect = inner ? QRect(inner->mapToGlobal(QPoint(0, 0)), inner->size()) : r;
            out << "child " << Field(child->windowTitle()) << ' ' << (child->isVisible() ? 1 : 0) << ' '
                << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << ' '
                << DistinctColours(shot, innerRect) << '\n';
        }
    }
    out << "screenshot " << (saved ? 1 : 0) << ' ' << shot.width() << ' ' << shot.height() << '\n';
    out << "end\n";
}

// Polls until the frame and at least four child windows are shown, lets them paint,
// then reports and closes the frame.
void StartProbe() {
    QString reportPath = qEnvironmentVariable("MAPEDIT_SMOKE_REPORT");
    if (reportPath.isEmpty()) return;
    QString shotPath = qEnvironmentVariable("MAPEDIT_SMOKE_SHOT");
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* poll = new QTimer(qApp);
    poll->setInterval(POLL_MS);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QMainWindow* frame = FindFrame();
        int shown = 0;
        if (frame)
            if (auto* desk = qobject_cast<QMdiArea*>(frame->centralWidget()))
                for (QMdiSubWindow* child : desk->subWindowList()) shown += child->isVisible() ? 1 : 0;
        if (!frame || shown < 4) {
            if (clock->elapsed() > GIVE_UP_MS) {
                QFile file(reportPath);
                if (file.open(QIODevice::WriteOnly | QIODevice::Text)) file.write("timeout\n");
                poll->stop();
            }
            return;
        }
        poll->stop();
        QTimer::singleShot(SETTLE_MS, frame, [=] {
            WriteReport(frame, reportPath, shotPath);
            frame->close();
        });
    });
    poll->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
