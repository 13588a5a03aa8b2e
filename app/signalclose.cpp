/*
 * Routes SIGTERM and SIGINT into a window close. The handler writes the signal number to a
 * non-blocking pipe, a socket notifier on the read end drains it in the event loop and closes the
 * window, and the destructor puts the default actions back.
 */
#include "app/signalclose.h"

#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace lab3 {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT};
// File-scope because the static handler has no object to reach; both ends are -1 while no pipe is
// open.
int wakePipe[2] = {-1, -1};

} // namespace

SignalClose::SignalClose(QWidget &window)
{
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [&window] {
        char signal = 0;
        // Drains every byte, so a burst of signals closes the window once.
        while (::read(wakePipe[0], &signal, 1) > 0) {
        }
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = &SignalClose::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

SignalClose::~SignalClose()
{
    if (!notifier_)
        return;
    for (int signal : kSignals)
        ::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}

void SignalClose::onSignal(int signal)
{
    const int saved = errno; // async-signal-safe: one write, errno kept
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

} // namespace lab3
