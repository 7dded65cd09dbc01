// close_on_signal.cpp — the self-pipe that turns termination signals into closing
// the frame from the event loop.
#include "shell/close_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "shell/autosave.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"

namespace {

int signalPipe[2] = {-1, -1};  // [0] written by the handler, [1] read by the event loop
bool closingOnSignal = false;

// Async-signal-safe: one write of the signal's number, errno kept.
void OnSignal(int signal) {
    int saved = errno;
    unsigned char number = static_cast<unsigned char>(signal);
    ssize_t written = ::write(signalPipe[0], &number, 1);
    (void)written;
    errno = saved;
}

void CloseFrameFor(int signal) {
    const int status = 128 + signal;
    if (closingOnSignal || !hMainWnd) {
        QCoreApplication::exit(status);
        return;
    }
    closingOnSignal = true;
    TellCloseFailuresOnStandardError();
    hMainWnd->CloseWithoutAsking(); // writes the autosave, asks nothing
    QCoreApplication::exit(status);
}

} // namespace

void CloseFrameOnSignals() {
    if (signalPipe[0] != -1) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (::read(signalPipe[1], &number, 1) == 1) CloseFrameFor(number);
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    // A write into a pipe or FIFO whose reader went away fails with EPIPE, which the
    // export reports, instead of ending the editor without its autosave.
    ::signal(SIGPIPE, SIG_IGN);
}
