#include "app/commandline.h"

#include <QCommandLineParser>

#include <cstdio>

namespace lab3 {
namespace {

constexpr auto kProgram = "lab3";

// Options a launcher or a user may pass that are not ours: dropped before the
// second parse, so that only our own options can fail it.
QStringList withoutOptions(const QStringList &arguments, const QStringList &unknown)
{
    QStringList kept;
    for (const QString &argument : arguments) {
        QString option = argument;
        while (option.startsWith(u'-'))
            option.remove(0, 1);
        option = option.section(u'=', 0, 0);
        if (!(argument.startsWith(u'-') && unknown.contains(option)))
            kept << argument;
    }
    return kept;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The exchange of a CPU with an object through an 8255 and an "
                                                    "8253, as an animated schematic."));
    // "-reverse" is one unknown option, not -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Record the run until the window closes and write it to "
                                                  "<FILE>: a value change dump (.vcd), a table (.csv) or a "
                                                  "timing diagram (.svg)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({trace, help, version});

    CommandLine result;
    if (!parser.parse(arguments) && !parser.parse(withoutOptions(arguments, parser.unknownOptionNames()))) {
        result.action = CommandLine::Action::fail;
        result.text = QStringLiteral("%1: %2").arg(kProgram, parser.errorText());
        if (parser.errorText().startsWith(QStringLiteral("Missing value")))
            result.text = QStringLiteral("%1: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)").arg(kProgram);
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::help;
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgram));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::version;
        result.text = QStringLiteral("%1 %2\n").arg(kProgram, QStringLiteral(LAB3_VERSION));
        return result;
    }
    if (parser.isSet(trace)) {
        const QString file = parser.values(trace).constLast();
        const std::optional<TraceFormat> format = traceFormatFor(file.toStdString());
        result.traceFile = file;
        if (file.isEmpty()) {
            result.action = CommandLine::Action::fail;
            result.text = QStringLiteral("%1: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)").arg(kProgram);
        } else if (!format) {
            result.action = CommandLine::Action::fail;
            result.text = QStringLiteral("%1: --trace: cannot tell the format of '%2': use .vcd, .csv or .svg")
                              .arg(kProgram, file);
        } else {
            result.traceFormat = *format;
        }
    }
    return result;
}

CommandLine parseCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parseCommandLine(arguments);
}

int finishEarly(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::help:
    case CommandLine::Action::version:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::fail:
        std::fprintf(stderr, "%s\n", commandLine.text.toLocal8Bit().constData());
        return CommandLine::kExitBadOption;
    case CommandLine::Action::run:
        break;
    }
    return 0;
}

} // namespace lab3
