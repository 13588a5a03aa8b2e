#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace lab3 {

// SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a session manager) take the
// same path as closing the window: the signal handler only writes a byte to a
// pipe, and the event loop then calls `onSignal`. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    static void handle(int signal);
    void received();

    static int writeEnd_;
    int readEnd_ = -1;
    std::function<void()> onSignal_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace lab3
