#include "app/commandline.h"

#include "ui/desktopcountdowns.h"

#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace lab3 {
namespace {

constexpr auto kProgram = "lab3";

struct PaletteName {
    const char *name;
    CommandLine::Palette palette;
};
constexpr PaletteName kPaletteNames[] = {
    {"default", CommandLine::Palette::standard},
    {"safe", CommandLine::Palette::safe},
};

std::optional<int> zoomFrom(const QString &text)
{
    bool ok = false;
    const int zoom = text.toInt(&ok);
    if (!ok || text.trimmed() != text || text.startsWith(u'+') || zoom < CommandLine::kMinZoom
        || zoom > CommandLine::kMaxZoom)
        return std::nullopt;
    return zoom;
}

std::optional<CommandLine::Palette> paletteFrom(const QString &text)
{
    for (const PaletteName &entry : kPaletteNames)
        if (text == QLatin1String(entry.name))
            return entry.palette;
    return std::nullopt;
}

CommandLine failure(const QString &text)
{
    CommandLine result;
    result.action = CommandLine::Action::fail;
    result.text = QStringLiteral("%1: %2").arg(kProgram, text);
    return result;
}

QString traceNeedsAFile()
{
    return QStringLiteral("%1: --trace needs a file name (%2)")
        .arg(kProgram, QString::fromStdString(traceExtensions("FILE")));
}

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
                                                  "<FILE>: %1.")
                                       .arg(QString::fromStdString(traceFormatDescriptions())),
                                   QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and the timers the window runs on, and exit."));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  QStringLiteral("Show the whole window <N> times larger (1 to 4), every "
                                                 "picture's pixels enlarged crisply."),
                                  QStringLiteral("N"));
    const QCommandLineOption palette(QStringLiteral("palette"),
                                     QStringLiteral("The indicators' colours: 'default' as designed, or 'safe', "
                                                    "a blue and a vermilion that stay apart for colour-blind "
                                                    "vision."),
                                     QStringLiteral("NAME"));
    parser.addOptions({trace, zoom, palette, help, version});

    CommandLine result;
    if (!parser.parse(arguments) && !parser.parse(withoutOptions(arguments, parser.unknownOptionNames()))) {
        result.action = CommandLine::Action::fail;
        result.text = QStringLiteral("%1: %2").arg(kProgram, parser.errorText());
        if (parser.errorText().startsWith(QStringLiteral("Missing value"))) {
            QString option = parser.errorText().section(u'\'', 1, 1).section(u'=', 0, 0);
            while (option.startsWith(u'-'))
                option.remove(0, 1);
            result.text = option == QLatin1String("trace")
                ? traceNeedsAFile()
                : QStringLiteral("%1: --%2 needs a value").arg(kProgram, option);
        }
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::help;
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgram));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::version;
        // The timers are the one thing of the window that depends on the
        // machine: the timerfd, or Qt's precise timers where there is none.
        const std::string_view timers = countdownBackendName(availableCountdownBackend());
        result.text = QStringLiteral("%1 %2\ncountdowns: %3\n")
                          .arg(kProgram, QStringLiteral(LAB3_VERSION),
                               QString::fromUtf8(timers.data(), qsizetype(timers.size())));
        return result;
    }
    if (parser.isSet(zoom)) {
        const QString value = parser.values(zoom).constLast();
        const std::optional<int> factor = zoomFrom(value);
        if (!factor)
            return failure(QStringLiteral("--zoom takes a whole number from %1 to %2, not '%3'")
                               .arg(CommandLine::kMinZoom)
                               .arg(CommandLine::kMaxZoom)
                               .arg(value));
        result.zoom = *factor;
    }
    if (parser.isSet(palette)) {
        const QString value = parser.values(palette).constLast();
        const std::optional<CommandLine::Palette> named = paletteFrom(value);
        if (!named)
            return failure(QStringLiteral("--palette takes 'default' or 'safe', not '%1'").arg(value));
        result.palette = *named;
    }
    if (parser.isSet(trace)) {
        const QString file = parser.values(trace).constLast();
        const TraceFormat *format = traceFormatFor(file.toStdString());
        result.traceFile = file;
        if (file.isEmpty()) {
            result.action = CommandLine::Action::fail;
            result.text = traceNeedsAFile();
        } else if (!format) {
            result.action = CommandLine::Action::fail;
            result.text = QStringLiteral("%1: --trace: cannot tell the format of '%2': use %3")
                              .arg(kProgram, file, QString::fromStdString(traceExtensions()));
        } else {
            result.traceFormat = format;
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
