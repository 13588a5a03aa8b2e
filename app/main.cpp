// Lab3: the exchange of a CPU with an object through an 8255 and an 8253.
#include "app/commandline.h"
#include "app/sessionbus.h"
#include "app/startupmessages.h"
#include "app/terminationsignals.h"
#include "app/tracesession.h"
#include "app/windowicon.h"
#include "ui/captionswitch.h"
#include "ui/fontconfigpreload.h"
#include "ui/lab3form.h"
#include "ui/labtools.h"
#include "ui/windowplacement.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {
char kProgramName[] = "lab3";
} // namespace

int main(int argc, char *argv[])
{
    // The program's own options, read before any window; all other
    // arguments are ignored.
    const lab3::CommandLine commandLine = lab3::parseCommandLine(argc, argv);
    if (commandLine.action != lab3::CommandLine::Action::run)
        return lab3::finishEarly(commandLine);
    std::optional<lab3::TraceSession> trace;
    if (commandLine.traceFile) {
        trace.emplace(*commandLine.traceFile, *commandLine.traceFormat);
        if (const auto error = trace->open()) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return lab3::CommandLine::kExitBadOption;
        }
    }
    // Meanwhile the toolkit connects to the display. Only once the window
    // will open: a configuration read for nothing is left half made.
    lab3::preloadFontConfiguration();

    // Whole device pixels per window pixel: at 125 % or 150 % a one-pixel
    // wire would otherwise come out one or two pixels wide by its position.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The zoom enlarges the whole window, text and pictures alike; a whole
    // factor keeps the pictures' pixels crisp.
    if (commandLine.zoom != lab3::CommandLine::kMinZoom)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(commandLine.zoom));

    // The toolkit never sees the program's arguments: Qt would take -platform,
    // -geometry, -style and the like from them.
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : kProgramName, nullptr};

    lab3::avoidSessionBusAutolaunch();
    lab3::StartupMessages startup;
    // Without a display the program ends at once; the trace file it opened
    // must not stay behind under its temporary name.
    startup.setOnNoDisplay([&trace] {
        if (trace)
            trace->discard();
    });
    QApplication application(toolkitArgc, toolkitArgv);
    startup.started();
    // Ties the window to its installed menu entry and icon; the title stays
    // the default one, taken from the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lab3"));
    // Task bars and Alt+Tab show the lamp rather than a generic icon.
    QApplication::setWindowIcon(lab3::windowIcon());

    // Built from the layout table; its creation event has run and it is
    // still hidden.
    const bool safe = commandLine.palette == lab3::CommandLine::Palette::safe;
    lab3::TLab3Form Lab3Form(nullptr, safe ? lab3::kColourSafeColours : lab3::kSchematicColours);
    lab3::TerminationSignals terminationSignals([&Lab3Form] { Lab3Form.close(); });
    lab3::showCaptions(Lab3Form, commandLine.captions);
    lab3::placeOnScreen(Lab3Form);
    if (trace)
        trace->attach(Lab3Form);
    // The lab clock and the live diagram, from the window's context menu.
    lab3::LabTools tools(Lab3Form);
    Lab3Form.show();
    if (commandLine.diagram)
        tools.openDiagram();

    application.exec();
    if (trace) {
        if (const auto error = trace->finish()) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return 1;
        }
    }
    return 0;
}
