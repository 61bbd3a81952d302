/*
 * Turns SIGTERM and SIGINT into one byte on a socket pair, which a notifier reads on the event
 * loop to call the stop callback only once. QuitWhen then polls every 10 ms until its condition
 * holds or its time limit passes, and quits the loop.
 */
#include "tools/servicekit/ServiceLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace servicekit {

namespace {

int g_signalPipe[2] = {-1, -1};

// The handler only calls write(), which is async-signal-safe; the byte's value is never looked at,
// only its arrival.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}

// Reschedules itself every 10 ms with a copy of the same started timer. For example, with limitMs
// 2000 the loop quits at most about 10 ms after two seconds, even if done() never holds.
void PollUntil(const std::function<bool()>& done, QElapsedTimer started, int limitMs) {
    if (done() || started.elapsed() > limitMs) {
        QCoreApplication::quit();
        return;
    }
    QTimer::singleShot(10, [done, started, limitMs] { PollUntil(done, started, limitMs); });
}

} // namespace

void QuitWhen(std::function<bool()> done, int limitMs) {
    QElapsedTimer started;
    started.start();
    PollUntil(done, started, limitMs);
}

int RunUntilSignalled(const char* program, const std::function<void()>& stop) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        std::fprintf(stderr, "%s: socketpair: ", program);
        std::perror(nullptr);
        return 1;
    }
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    bool stopping = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        if (stopping)
            return;
        stopping = true;
        stop();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const int rc = QCoreApplication::exec();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return rc;
}

} // namespace servicekit
