#pragma once

#include <QtGlobal>

#include <QList>
#include <QString>

#include <functional>

namespace lab3 {

// Holds Qt's messages while the application object starts. When Qt gives up
// for want of a display it would abort with a core dump and advice to
// reinstall; instead this prints one line saying which display could not be
// opened and exits with code 1. Once started, held messages go out as usual.
class StartupMessages {
public:
    static constexpr int kNoDisplayExitCode = 1;

    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    // The application object is up: hand the held messages to the usual output.
    void started();
    // Runs just before the program ends for want of a display: what it left
    // half done (a file under a temporary name) goes with it.
    void setOnNoDisplay(std::function<void()> onNoDisplay) { onNoDisplay_ = std::move(onNoDisplay); }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    [[noreturn]] static void noDisplay();

    static StartupMessages *active_;
    QtMessageHandler previous_ = nullptr;
    QList<Held> held_;
    std::function<void()> onNoDisplay_;
};

} // namespace lab3
