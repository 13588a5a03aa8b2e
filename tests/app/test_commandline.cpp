/*
 * Checks parseCommandLine, which takes the whole argument list with the program's name first and
 * returns a CommandLine: an action (run, help, version or fail), a text to print, and the trace
 * file and format, zoom, palette and caption set it read. Each test puts "lab3" in front of a
 * table's arguments, parses them and compares the fields, so a row needs only what follows the
 * program's name. Failures print the row's arguments joined by spaces, and the parser's text where
 * the action is checked, so a bad row can be found in its table.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <sys/timerfd.h>
#include <unistd.h>

using namespace lab3;
using Action = CommandLine::Action;

namespace {

struct Case {
    QStringList arguments; // after the program's name
    Action action;
    std::optional<QString> traceFile;
    // Compared with traceFormat->name only when traceFile is set; the default lets rows without a
    // trace, or with a .vcd file, leave it out.
    std::string_view format = "vcd"; // the name of its row in the formats' table
};

} // namespace

// Our options are read; everything else, Qt's old options and a launcher's
// file names included, is ignored.
TEST(CommandLine, ReadsItsOwnOptionsAndIgnoresEverythingElse)
{
    // The rows pin down some rules: after "--" nothing is read as an option, so "--trace x.vcd"
    // there gives no trace; the extension picks the format whatever its case ("run.CSV" gives
    // csv); one dash works as well as two ("-trace"); of two --trace options the last holds; and
    // --help or --version gives its action even next to a valid trace or an unknown option.
    const Case cases[] = {
        {{}, Action::run, std::nullopt},
        {{"report.pdf", "--fullscreen", "-platform", "xcb", "-reverse"}, Action::run, std::nullopt},
        {{"--", "--trace", "x.vcd"}, Action::run, std::nullopt},
        {{"--trace", "run.vcd"}, Action::run, QString("run.vcd"), "vcd"},
        {{"--trace=run.CSV", "file.txt"}, Action::run, QString("run.CSV"), "csv"},
        {{"-style", "fusion", "-trace", "dir/run.svg", "--unknown=1"}, Action::run, QString("dir/run.svg"),
         "svg"},
        {{"--trace", "a.vcd", "--trace", "b.svg"}, Action::run, QString("b.svg"), "svg"},
        {{"--help"}, Action::help, std::nullopt},
        {{"-h", "--trace", "x.vcd"}, Action::help, std::nullopt},
        {{"--version", "--foo"}, Action::version, std::nullopt},
        {{"-v"}, Action::version, std::nullopt},
    };
    for (const Case &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.action, c.action) << shown << ": " << result.text.toStdString();
        // The trace fields are checked only for rows that run; rows for help and version leave
        // them unchecked.
        if (c.action != Action::run)
            continue;
        EXPECT_EQ(result.traceFile, c.traceFile) << shown;
        if (c.traceFile) {
            // ASSERT ends the test at a null format, so the next line never dereferences null; any
            // rows after it then go unchecked.
            ASSERT_NE(result.traceFormat, nullptr) << shown;
            EXPECT_EQ(result.traceFormat->name, c.format) << shown;
        }
    }
}

// The window's options: the last value of each holds; look-alikes are not
// them and are ignored.
TEST(CommandLine, ReadsZoomAndPalette)
{
    using Palette = CommandLine::Palette;
    // With nothing given the zoom is 1 and the palette standard; "--palette default" maps to
    // Palette::standard, and look-alikes such as "zoom", "--zoomed=9" and "--palettes" are
    // ignored, not refused.
    const struct {
        QStringList arguments;
        int zoom;
        Palette palette;
    } cases[] = {
        {{}, 1, Palette::standard},
        {{"--zoom", "2"}, 2, Palette::standard},
        {{"--zoom=4"}, 4, Palette::standard},
        {{"--zoom", "1"}, 1, Palette::standard},
        {{"--palette", "safe"}, 1, Palette::safe},
        {{"--palette=default"}, 1, Palette::standard},
        {{"--palette", "safe", "--zoom", "3"}, 3, Palette::safe},
        {{"--zoom", "2", "--zoom", "3"}, 3, Palette::standard},
        {{"--ignored", "argument", "-platform", "xcb", "zoom", "--zoomed=9", "--palettes"}, 1, Palette::standard},
        {{"file.txt", "--palette", "safe", "--unknown=7"}, 1, Palette::safe},
        {{"--trace", "run.vcd", "--zoom", "2", "--palette", "safe"}, 2, Palette::safe},
    };
    for (const auto &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.action, Action::run) << shown << ": " << result.text.toStdString();
        EXPECT_EQ(result.zoom, c.zoom) << shown;
        EXPECT_EQ(result.palette, c.palette) << shown;
    }
}

// Every bad value must give Action::fail and exactly this text on one line, starting "lab3: ".
// Zoom takes only a whole number from 1 to 4, so '2x', '1.5', ' 2' with its space, and an empty
// value after "=" are refused and quoted as given. --lang takes only lowercase 'ru' or 'en', and a
// bad later --lang fails even after a good one; --captions takes only 'en'; an unknown option
// before a bad value does not hide it.
TEST(CommandLine, RefusesABadTraceValueInOneLine)
{
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{"--trace"}, "lab3: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)"},
        {{"--trace", ""}, "lab3: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)"},
        {{"--trace", "run.txt"}, "lab3: --trace: cannot tell the format of 'run.txt': use .vcd, .csv or .svg"},
        {{"--trace", "run"}, "lab3: --trace: cannot tell the format of 'run': use .vcd, .csv or .svg"},
        {{"--help=yes"}, "lab3: Unexpected value after '--help'."},
        {{"--zoom", "7"}, "lab3: --zoom takes a whole number from 1 to 4, not '7'"},
        {{"--zoom", "0"}, "lab3: --zoom takes a whole number from 1 to 4, not '0'"},
        {{"--zoom=-1"}, "lab3: --zoom takes a whole number from 1 to 4, not '-1'"},
        {{"--zoom", "2x"}, "lab3: --zoom takes a whole number from 1 to 4, not '2x'"},
        {{"--zoom", "1.5"}, "lab3: --zoom takes a whole number from 1 to 4, not '1.5'"},
        {{"--zoom", " 2"}, "lab3: --zoom takes a whole number from 1 to 4, not ' 2'"},
        {{"--zoom="}, "lab3: --zoom takes a whole number from 1 to 4, not ''"},
        {{"--zoom"}, "lab3: --zoom needs a value"},
        {{"--palette", "purple"}, "lab3: --palette takes 'default' or 'safe', not 'purple'"},
        {{"--palette", "Safe"}, "lab3: --palette takes 'default' or 'safe', not 'Safe'"},
        {{"--palette"}, "lab3: --palette needs a value"},
        {{"--ignored", "--zoom", "5", "x"}, "lab3: --zoom takes a whole number from 1 to 4, not '5'"},
        {{"--lang", "de"}, "lab3: --lang takes 'ru' or 'en', not 'de'"},
        {{"--lang=RU"}, "lab3: --lang takes 'ru' or 'en', not 'RU'"},
        {{"--lang", "en", "--lang", "ru_RU"}, "lab3: --lang takes 'ru' or 'en', not 'ru_RU'"},
        {{"--lang"}, "lab3: --lang needs a value"},
        {{"--captions", "ru"}, "lab3: --captions takes 'en', not 'ru'"},
        {{"--captions"}, "lab3: --captions needs a value"},
    };
    for (const auto &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        EXPECT_EQ(result.action, Action::fail) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.text, c.text);
        // The whole refusal must fit on one line.
        EXPECT_FALSE(result.text.contains('\n'));
    }
}

TEST(CommandLine, HelpNamesTheProgramAndItsOptions)
{
    // The program's name comes as a full path, yet the usage line must show only "lab3".
    const CommandLine result = parseCommandLine(QStringList{"/usr/bin/lab3", "--help"});
    EXPECT_TRUE(result.text.startsWith("Usage: lab3 [options]")) << result.text.toStdString();
    for (const char *option : {"--trace <FILE>", "--zoom <N>", "--palette <NAME>", "--lang <NAME>", "--captions <LANG>",
                               "--help", "--version"})
        EXPECT_TRUE(result.text.contains(option)) << option;
    EXPECT_FALSE(result.text.contains("--help-all")); // Qt's own options never reach Qt
}

// --captions en asks for the English captions; --lang changes the words of
// the messages only, never the captions.
TEST(CommandLine, ReadsCaptionsAndLanguage)
{
    // With no --captions the set is CaptionSet::designed; only "--captions en" gives english,
    // whatever --lang says.
    const struct {
        QStringList arguments;
        CaptionSet captions;
    } cases[] = {
        {{}, CaptionSet::designed},
        {{"--captions", "en"}, CaptionSet::english},
        {{"--captions=en", "--lang", "ru"}, CaptionSet::english},
        {{"--lang", "ru"}, CaptionSet::designed},
        {{"--lang=en", "--zoom", "2"}, CaptionSet::designed},
    };
    for (const auto &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.action, Action::run) << shown << ": " << result.text.toStdString();
        EXPECT_EQ(result.captions, c.captions) << shown;
    }
    // The same bad value, told in each language.
    const CommandLine english = parseCommandLine(QStringList{"lab3", "--lang", "en", "--zoom", "7"});
    const CommandLine russian = parseCommandLine(QStringList{"lab3", "--lang", "ru", "--zoom", "7"});
    EXPECT_EQ(english.text, "lab3: --zoom takes a whole number from 1 to 4, not '7'");
    // Only the fixed ends are compared: the option's name and the quoted value, which stay the
    // same while the words between are in Russian.
    EXPECT_TRUE(russian.text.startsWith("lab3: --zoom ") && russian.text.endsWith("'7'")) << russian.text.toStdString();
    EXPECT_NE(russian.text, english.text);
    // The toolkit's own complaint too.
    EXPECT_EQ(parseCommandLine(QStringList{"lab3", "--lang", "ru", "--diagram=1"}).text,
              QString::fromUtf8("lab3: у --diagram не бывает значения"));
    parseCommandLine(QStringList{"lab3", "--lang", "en"});
}

// The second line names the timers the window's countdowns run on: the
// timerfd where the kernel gives one.
TEST(CommandLine, VersionNamesTheWindowsTimers)
{
    // The expected name is worked out the same way: if timerfd_create on CLOCK_MONOTONIC works
    // here, the version must say "timerfd", else "Qt precise timers". The descriptor is only a
    // probe and is closed at once.
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const QString timers = fd >= 0 ? "timerfd" : "Qt precise timers";
    if (fd >= 0)
        close(fd);
    const CommandLine result = parseCommandLine(QStringList{"lab3", "--version"});
    // Three parts because the text ends with a newline: the "lab3 ..." line, the countdowns line,
    // and the empty string after the last newline.
    const QStringList lines = result.text.split('\n');
    ASSERT_EQ(lines.size(), 3) << result.text.toStdString();
    EXPECT_TRUE(lines[0].startsWith("lab3 ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "countdowns: " + timers);
    EXPECT_EQ(lines[2], "");
}
