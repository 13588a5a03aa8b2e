/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of onSignal from the event loop by way of a
 * self-pipe. The handler writes one byte, and the notifier on the read end calls received, which
 * drains the pipe and runs the callback.
 */
#include "app/terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lab3 {

namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
}

// Static because the handler is a plain function, which is also why only one instance can be live.
int TerminationSignals::writeEnd_ = -1;

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    int ends[2];
    // On failure both ends stay -1, no handler is installed, and the destructor does nothing.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::received);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (readEnd_ < 0)
        return;
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    close(writeEnd_);
    close(readEnd_);
    writeEnd_ = -1;
}

void TerminationSignals::handle(int)
{
    // Only async-signal-safe calls here; a full pipe already has a byte waiting.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = write(writeEnd_, &byte, 1);
    errno = savedErrno;
}

void TerminationSignals::received()
{
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so several signals in a row give one onSignal
    // call.
    while (read(readEnd_, bytes, sizeof bytes) > 0) {
    }
    if (onSignal_)
        onSignal_();
}

} // namespace lab3
