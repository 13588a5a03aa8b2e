/*
 * Turns the program's arguments into a CommandLine. The --lang value is picked out by hand first
 * and sets the language of all later words. A QCommandLineParser then reads the remaining options,
 * and each value is checked in turn; the first bad one ends the parse with a one-line message that
 * starts with the program's name. Help and version requests come back as text to print rather than
 * being printed here. finishEarly prints whatever text a non-run result carries and maps its
 * action to an exit code, and the argc/argv overload only converts the arguments and hands them
 * on.
 */
#include "app/commandline.h"

#include "i18n/builtin.h"
#include "schematic/viewoptions.h"
#include "ui/qtwords.h"
#include "ui/desktopcountdowns.h"

#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace lab3 {
namespace {

// The prefix of every error line, and the name put into the help text in place of the parser's
// placeholder.
constexpr auto kProgram = "lab3";

std::optional<int> zoomFrom(const QString &text) { return zoomNamed(text.toStdString()); }

std::optional<CommandLine::Palette> paletteFrom(const QString &text)
{
    const NamedPalette *named = paletteNamed(text.toStdString());
    if (!named)
        return std::nullopt;
    // The palette is told apart by the colour table the name points at, not by its spelling: a
    // name whose colours are kColourSafeColours gives safe, and any other known name gives
    // standard.
    return &named->colours == &kColourSafeColours ? CommandLine::Palette::safe : CommandLine::Palette::standard;
}

// Builds a fail result whose text has the program's name in front, e.g. 'lab3: --zoom takes ...'.
CommandLine failure(const QString &text)
{
    CommandLine result;
    result.action = CommandLine::Action::fail;
    result.text = QStringLiteral("%1: %2").arg(kProgram, text);
    return result;
}

// --lang NAME or --lang=NAME, read before the other options so that their
// help and errors are in that language. Empty when not given.
std::optional<QString> languageOption(const QStringList &arguments)
{
    std::optional<QString> value;
    // Starts at 1 to skip the program's own name. A later --lang overrides an earlier one, so
    // '--lang en --lang=ru' gives 'ru'.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // Words after '--' are not options, so the scan stops there.
        if (option == QLatin1String("--"))
            break;
        if (!option.startsWith(u'-'))
            continue;
        // All leading dashes go, so -lang and --lang are taken alike.
        while (option.startsWith(u'-'))
            option.remove(0, 1);
        // Without its value the parser's own error tells.
        if (option == QLatin1String("lang") && i + 1 < arguments.size())
            value = arguments[i + 1];
        else if (option.startsWith(QLatin1String("lang=")))
            value = option.mid(5);
    }
    return value;
}

// The message for --trace without a file name, listing the accepted extensions. It serves both the
// parser's missing-value error and an empty value such as --trace=.
QString traceNeedsAFile()
{
    return qtWord("%1: --trace needs a file name (%2)")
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
        // The name is compared without its dashes and without any '=value', so '--foo=1' is
        // dropped when 'foo' is unknown; a value given as a separate word is not an option and
        // stays.
        option = option.section(u'=', 0, 0);
        // Only arguments that start with a dash are dropped, so a plain word that happens to equal
        // an unknown name is kept.
        if (!(argument.startsWith(u'-') && unknown.contains(option)))
            kept << argument;
    }
    return kept;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    // The language comes first: every qtWord call below, the option descriptions included, is
    // translated into whatever language is set here.
    const std::optional<QString> lang = languageOption(arguments);
    const std::optional<Language> named = lang ? languageNamed(lang->toStdString()) : std::nullopt;
    // An unknown --lang value still falls back to the session's language, so the error about it is
    // already in that language.
    useLanguage(named.value_or(sessionLanguage()));
    if (lang && !named)
        return failure(qtWord("--lang takes 'ru' or 'en', not '%1'").arg(*lang));

    QCommandLineParser parser;
    parser.setApplicationDescription(qtWord("The exchange of a CPU with an object through an 8255 and an "
                                            "8253, as an animated schematic."));
    // "-reverse" is one unknown option, not -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   qtWord("Record the run until the window closes and write it to "
                                          "<FILE>: %1.")
                                       .arg(QString::fromStdString(traceFormatDescriptions())),
                                   QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  qtWord("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     qtWord("Show the version and the timers the window runs on, and exit."));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  qtWord("Show the whole window <N> times larger (1 to 4), every "
                                         "picture's pixels enlarged crisply."),
                                  QStringLiteral("N"));
    const QCommandLineOption palette(QStringLiteral("palette"),
                                     qtWord("The indicators' colours: 'default' as designed, or 'safe', "
                                            "a blue and a vermilion that stay apart for colour-blind "
                                            "vision."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption diagram(QStringLiteral("diagram"),
                                     qtWord("Open the live timing diagram beside the window, with the lab "
                                            "clock's pause, step and slow motion."));
    const QCommandLineOption language(QStringLiteral("lang"),
                                      qtWord("The language of everything but the schematic: 'ru' or 'en'; "
                                             "the session's language by default."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption captions(QStringLiteral("captions"),
                                      qtWord("The schematic's captions: 'en' for English ones; as designed "
                                             "by default."),
                                      QStringLiteral("LANG"));
    // The options appear in the help text in this order.
    parser.addOptions({trace, zoom, palette, diagram, language, captions, help, version});

    CommandLine result;
    // The first parse runs on the arguments as given. Only if it fails are the unknown option
    // names it found removed and the parse run again, so foreign options are ignored while a
    // missing or unexpected value of one of our own options still fails.
    if (!parser.parse(arguments) && !parser.parse(withoutOptions(arguments, parser.unknownOptionNames()))) {
        result.action = CommandLine::Action::fail;
        result.text = QStringLiteral("%1: %2").arg(kProgram, parser.errorText());
        // The parser's English messages are recognised by how they start and rewritten through
        // qtWord. The option's name is taken from between the first pair of single quotes, with
        // any '=value' and dashes removed, so the message always reads '--zoom' however it was
        // written.
        if (parser.errorText().startsWith(QStringLiteral("Missing value"))) {
            QString option = parser.errorText().section(u'\'', 1, 1).section(u'=', 0, 0);
            while (option.startsWith(u'-'))
                option.remove(0, 1);
            // --trace gets its own message, which lists the file extensions.
            result.text = option == QLatin1String("trace")
                ? traceNeedsAFile()
                : qtWord("%1: --%2 needs a value").arg(kProgram, option);
        } else if (parser.errorText().startsWith(QStringLiteral("Unexpected value after"))) {
            // The toolkit's own words, in the user's language.
            QString option = parser.errorText().section(u'\'', 1, 1);
            while (option.startsWith(u'-'))
                option.remove(0, 1);
            result.text = qtWord("%1: Unexpected value after '--%2'.").arg(kProgram, option);
        }
        return result;
    }
    // Help wins over version and over any bad option value, because it is checked first and
    // returns.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::help;
        // The parser's own headings are the toolkit's English.
        result.text = parser.helpText()
                          .replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgram))
                          .replace(QStringLiteral("Usage:"), qtWord("Usage:"))
                          .replace(QStringLiteral("[options]"), qtWord("[options]"))
                          .replace(QStringLiteral("\nOptions:\n"), qtWord("\nOptions:\n"));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::version;
        // The timers are the one thing of the window that depends on the
        // machine: the timerfd, or Qt's precise timers where there is none.
        const std::string_view timers = countdownBackendName(availableCountdownBackend());
        // Each line ends in a newline, so finishEarly can print the text as it is.
        result.text = QStringLiteral("%1 %2\ncountdowns: %3\n")
                          .arg(kProgram, QStringLiteral(LAB3_VERSION),
                               QString::fromUtf8(timers.data(), qsizetype(timers.size())));
        return result;
    }
    if (parser.isSet(zoom)) {
        // With the option given twice the last value counts: '--zoom 2 --zoom 3' gives 3.
        const QString value = parser.values(zoom).constLast();
        // The range check is left to zoomNamed; an empty result means the text was not accepted.
        const std::optional<int> factor = zoomFrom(value);
        if (!factor)
            return failure(qtWord("--zoom takes a whole number from %1 to %2, not '%3'")
                               .arg(CommandLine::kMinZoom)
                               .arg(CommandLine::kMaxZoom)
                               .arg(value));
        result.zoom = *factor;
    }
    if (parser.isSet(palette)) {
        const QString value = parser.values(palette).constLast();
        const std::optional<CommandLine::Palette> named = paletteFrom(value);
        if (!named)
            return failure(qtWord("--palette takes 'default' or 'safe', not '%1'").arg(value));
        result.palette = *named;
    }
    if (parser.isSet(captions)) {
        const QString value = parser.values(captions).constLast();
        // Only 'en' is accepted; the designed captions are the default and have no name of their
        // own.
        if (value != QLatin1String("en"))
            return failure(qtWord("--captions takes 'en', not '%1'").arg(value));
        result.captions = CaptionSet::english;
    }
    // A flag without a value: given anywhere, even several times, it is true.
    result.diagram = parser.isSet(diagram);
    if (parser.isSet(trace)) {
        const QString file = parser.values(trace).constLast();
        const TraceFormat *format = traceFormatFor(file.toStdString());
        // traceFile is kept even when the value is refused. traceFormat then stays null, and main
        // reads it only when the action is run.
        result.traceFile = file;
        // --trace= with nothing after the equals sign gets past the parser, so the empty name is
        // caught here.
        if (file.isEmpty()) {
            result.action = CommandLine::Action::fail;
            result.text = traceNeedsAFile();
        } else if (!format) {
            result.action = CommandLine::Action::fail;
            result.text = qtWord("%1: --trace: cannot tell the format of '%2': use %3")
                              .arg(kProgram, file, QString::fromStdString(traceExtensions()));
        } else {
            result.traceFormat = format;
        }
    }
    return result;
}

// The first element is kept, because both languageOption and the parser expect the program's name
// at index 0.
CommandLine parseCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parseCommandLine(arguments);
}

// For run it prints nothing and returns 0; main calls it only for the other actions.
int finishEarly(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::help:
    case CommandLine::Action::version:
        // Help and version text go out without an added newline; the version text ends in one of
        // its own.
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::fail:
        // An error is a single line, so the newline is added here. Exit code 2 tells a bad option
        // apart from the 1 that main returns when the trace cannot be written.
        std::fprintf(stderr, "%s\n", commandLine.text.toLocal8Bit().constData());
        return CommandLine::kExitBadOption;
    case CommandLine::Action::run:
        break;
    }
    return 0;
}

} // namespace lab3
