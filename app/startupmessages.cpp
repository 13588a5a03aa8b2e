/*
 * Buffers Qt's log messages from construction until started(), then replays them through the
 * handler that was installed before. A fatal message in that period is taken as a missing display,
 * and it ends the process with a short explanation instead.
 */
#include "app/startupmessages.h"

#include "ui/qtwords.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace lab3 {

// The instance that the plain-function handler appends to; null once started() has run.
StartupMessages *StartupMessages::active_ = nullptr;

namespace {

QByteArray environment(const char *name, const char *unset)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(unset) : value;
}

} // namespace

StartupMessages::StartupMessages()
{
    active_ = this;
    previous_ = qInstallMessageHandler(&StartupMessages::handle);
}

StartupMessages::~StartupMessages() { started(); }

void StartupMessages::started()
{
    // Only the first call on the active instance acts, so the explicit call and the one from the
    // destructor do not replay the messages twice.
    if (active_ != this)
        return;
    active_ = nullptr;
    qInstallMessageHandler(previous_);
    for (const Held &message : std::as_const(held_)) {
        // Only the category survives the holding; file, line and function are absent from the
        // replayed context.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previous_)
            previous_(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(message.type, context, message.text)));
    }
    held_.clear();
}

void StartupMessages::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The only fatal message before the application object is up is the
    // missing platform: no display, no compositor, or no such plugin.
    if (type == QtFatalMsg)
        noDisplay();
    // A fatal message never reaches this append, because noDisplay does not return.
    active_->held_.append({type, QByteArray(context.category), text});
}

void StartupMessages::noDisplay()
{
    // An empty variable counts as unset, so the X11 platform is assumed.
    const QByteArray platform = environment("QT_QPA_PLATFORM", "xcb");
    QString where;
    if (platform.startsWith("xcb"))
        where = qEnvironmentVariableIsEmpty("DISPLAY")
            ? qtWord("X display: DISPLAY is not set")
            : qtWord("X display %1").arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
    else if (platform.startsWith("wayland"))
        where = qtWord("Wayland display %1")
                    .arg(QString::fromLocal8Bit(environment("WAYLAND_DISPLAY", "wayland-0")));
    else
        where = qtWord("Qt platform \"%1\"").arg(QString::fromLocal8Bit(platform));
    const QString line = qtWord("lab3: no display could be opened (%1); run lab3 from a desktop session.");
    std::fprintf(stderr, "%s\n", line.arg(where).toLocal8Bit().constData());
    // _exit skips stdio's flush, so the line is flushed by hand first.
    std::fflush(stderr);
    if (active_ && active_->onNoDisplay_)
        active_->onNoDisplay_();
    _exit(kNoDisplayExitCode); // no clean-up: Qt is half started
}

} // namespace lab3
