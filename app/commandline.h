#pragma once

#include "schematic/captions.h"
#include "schematic/viewoptions.h"
#include "trace/formats.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lab3 {

// What the program's own options ask for. The toolkit never sees the
// arguments, and every argument that is not one of these options is ignored.
struct CommandLine {
    // The exit code of a bad option value: before any window opens.
    static constexpr int kExitBadOption = 2;

    // --zoom N: the whole window N times larger, in whole device pixels.
    static constexpr int kMinZoom = lab3::kMinZoom;
    static constexpr int kMaxZoom = lab3::kMaxZoom;

    enum class Action { run, help, version, fail };
    // --palette default|safe: the schematic's colours as designed, or the
    // colour-vision-safe pair in place of the green and the red.
    enum class Palette { standard, safe };

    Action action = Action::run;
    int zoom = kMinZoom;
    Palette palette = Palette::standard;
    // --captions en: the schematic's captions in English; designed by default.
    CaptionSet captions = CaptionSet::designed;
    // --diagram: the live timing diagram opens with the window.
    bool diagram = false;
    // --trace FILE: record the run and write FILE at the end.
    std::optional<QString> traceFile;
    // The row of FILE's format, set whenever the run goes on with a trace.
    const TraceFormat *traceFormat = nullptr;
    // The help or version text for stdout, or the one-line error for stderr.
    QString text;
};

// arguments[0] is the program itself. Also sets the language of the words
// from here on: --lang's, else the session's.
CommandLine parseCommandLine(const QStringList &arguments);
CommandLine parseCommandLine(int argc, char *argv[]);

// Prints the help, version or error text; returns the exit code for it.
int finishEarly(const CommandLine &commandLine);

} // namespace lab3
