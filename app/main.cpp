// Lab3: the exchange of a CPU with an object through an 8255 and an 8253.
#include "app/commandline.h"
#include "app/signalclose.h"
#include "app/tracesession.h"
#include "ui/lab3form.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // The program's own options, read before any window; all other
    // arguments are ignored.
    const lab3::CommandLine commandLine = lab3::parseCommandLine(argc, argv);
    if (commandLine.action != lab3::CommandLine::Action::run)
        return lab3::finishEarly(commandLine);
    std::optional<lab3::TraceSession> trace;
    if (commandLine.traceFile) {
        trace.emplace(*commandLine.traceFile, commandLine.traceFormat);
        if (const auto error = trace->open()) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return lab3::CommandLine::kExitBadOption;
        }
    }

    // Qt still takes its own options (-platform and the like) here.
    QApplication application(argc, argv);
    // Ties the window to its installed menu entry and icon; the title stays
    // the default one, taken from the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lab3"));

    // Built from the layout table; its creation event has run and it is
    // still hidden.
    lab3::TLab3Form Lab3Form;
    std::optional<lab3::SignalClose> closeOnSignal;
    if (trace) {
        trace->attach(Lab3Form);
        closeOnSignal.emplace(Lab3Form);
    }
    Lab3Form.show();

    application.exec();
    if (trace) {
        if (const auto error = trace->finish()) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return 1;
        }
    }
    return 0;
}
