#include "app/commandline.h"

#include <gtest/gtest.h>

using namespace lab3;
using Action = CommandLine::Action;

namespace {

struct Case {
    QStringList arguments; // after the program's name
    Action action;
    std::optional<QString> traceFile;
    TraceFormat format = TraceFormat::vcd;
};

} // namespace

// Our options are read; everything else, Qt's old options and a launcher's
// file names included, is ignored.
TEST(CommandLine, ReadsItsOwnOptionsAndIgnoresEverythingElse)
{
    const Case cases[] = {
        {{}, Action::run, std::nullopt},
        {{"report.pdf", "--fullscreen", "-platform", "xcb", "-reverse"}, Action::run, std::nullopt},
        {{"--", "--trace", "x.vcd"}, Action::run, std::nullopt},
        {{"--trace", "run.vcd"}, Action::run, QString("run.vcd"), TraceFormat::vcd},
        {{"--trace=run.CSV", "file.txt"}, Action::run, QString("run.CSV"), TraceFormat::csv},
        {{"-style", "fusion", "-trace", "dir/run.svg", "--unknown=1"}, Action::run, QString("dir/run.svg"),
         TraceFormat::svg},
        {{"--trace", "a.vcd", "--trace", "b.svg"}, Action::run, QString("b.svg"), TraceFormat::svg},
        {{"--help"}, Action::help, std::nullopt},
        {{"-h", "--trace", "x.vcd"}, Action::help, std::nullopt},
        {{"--version", "--foo"}, Action::version, std::nullopt},
        {{"-v"}, Action::version, std::nullopt},
    };
    for (const Case &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.action, c.action) << shown << ": " << result.text.toStdString();
        if (c.action != Action::run)
            continue;
        EXPECT_EQ(result.traceFile, c.traceFile) << shown;
        if (c.traceFile) {
            EXPECT_EQ(result.traceFormat, c.format) << shown;
        }
    }
}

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
    };
    for (const auto &c : cases) {
        const CommandLine result = parseCommandLine(QStringList{"lab3"} + c.arguments);
        EXPECT_EQ(result.action, Action::fail) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.text, c.text);
        EXPECT_FALSE(result.text.contains('\n'));
    }
}

TEST(CommandLine, HelpNamesTheProgramAndTheTraceOption)
{
    const CommandLine result = parseCommandLine(QStringList{"/usr/bin/lab3", "--help"});
    EXPECT_TRUE(result.text.startsWith("Usage: lab3 [options]")) << result.text.toStdString();
    EXPECT_TRUE(result.text.contains("--trace <FILE>"));
    EXPECT_FALSE(result.text.contains("--help-all")); // Qt's own options never reach Qt
}
