#include "app/startupmessages.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace lab3 {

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
    if (active_ != this)
        return;
    active_ = nullptr;
    qInstallMessageHandler(previous_);
    for (const Held &message : std::as_const(held_)) {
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
    active_->held_.append({type, QByteArray(context.category), text});
}

void StartupMessages::noDisplay()
{
    const QByteArray platform = environment("QT_QPA_PLATFORM", "xcb");
    QByteArray where;
    if (platform.startsWith("xcb"))
        where = qEnvironmentVariableIsEmpty("DISPLAY") ? "X display: DISPLAY is not set"
                                                       : "X display " + qgetenv("DISPLAY");
    else if (platform.startsWith("wayland"))
        where = "Wayland display " + environment("WAYLAND_DISPLAY", "wayland-0");
    else
        where = "Qt platform \"" + platform + "\"";
    std::fprintf(stderr, "lab3: no display could be opened (%s); run lab3 from a desktop session.\n",
                 where.constData());
    std::fflush(stderr);
    if (active_ && active_->onNoDisplay_)
        active_->onNoDisplay_();
    _exit(kNoDisplayExitCode); // no clean-up: Qt is half started
}

} // namespace lab3
