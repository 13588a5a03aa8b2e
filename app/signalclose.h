#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace lab3 {

// While a run is recorded, SIGTERM and SIGINT close the window as its close
// box does, so that the event loop ends normally and the trace is written.
// The handler only writes to a pipe; the window is closed from the loop.
class SignalClose : public QObject {
public:
    explicit SignalClose(QWidget &window);
    ~SignalClose() override;
    SignalClose(const SignalClose &) = delete;
    SignalClose &operator=(const SignalClose &) = delete;

private:
    static void onSignal(int signal);

    QSocketNotifier *notifier_ = nullptr;
};

} // namespace lab3
