// lab3-trace: the exchange cycle on a virtual clock, from a script of timed
// user actions, written at once as a trace file of any of the formats. No
// window, no Qt.
#include "trace/formats.h"
#include "form/scriptrun.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr std::string_view kProgram = "lab3-trace";
constexpr std::string_view kStdin = "-";

// The help's lines stay within this width; the summary, which lists the
// formats, is filled to it.
constexpr std::size_t kUsageWidth = 79;

constexpr std::string_view kUsageLine = "Usage: lab3-trace SCRIPT -o FILE\n";
constexpr std::string_view kSummary =
    "Runs the lab3 exchange cycle on a virtual clock through the timed actions of SCRIPT (\"-\" reads "
    "standard input) and writes the trace to FILE as ";
constexpr std::string_view kDetails =
    "\n"
    "Script: one action per line or several separated by \";\", \"#\" begins a comment.\n"
    "  TIME start        click Start\n"
    "  TIME stop         click Stop\n"
    "  TIME speed TEXT   the speed field's whole text becomes TEXT\n"
    "  TIME key KEY      a key press: tab, backtab, enter, space, escape, up, down,\n"
    "                    left, right, home, end or backspace\n"
    "  TIME type TEXT    each character of TEXT typed as a key\n"
    "  TIME paste TEXT   TEXT pasted into the speed field (Ctrl+V)\n"
    "  TIME press ARROW  the mouse button held on the speed field's arrow, up or down\n"
    "  TIME release      ... and released over it: a click steps once, a hold repeats\n"
    "  TIME end          the run ends (otherwise at the last action)\n"
    "TIME is in milliseconds since the window opened and never goes back. Keys go\n"
    "where the focus is, which starts on Start, as in the window.\n"
    "Example: 0 start; 1000 speed 200; 3000 stop; 3500 end\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  the trace file to write\n"
    "  --half-period-vector\n"
    "                     also dump the half-period as a 32-bit vector into a .vcd\n"
    "                     (GTKWave shows it; sigrok and PulseView 0.7.2 cannot read\n"
    "                     such a file)\n"
    "  -h, --help         this text\n"
    "  -v, --version      the version\n";

// Words filled into lines of at most kUsageWidth characters.
std::string filled(std::string_view text)
{
    std::string out;
    std::size_t column = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (column > 0) {
            const bool fits = column + 1 + word.size() <= kUsageWidth;
            out += fits ? ' ' : '\n';
            column = fits ? column + 1 : 0;
        }
        out += word;
        column += word.size();
    }
    return out + '\n';
}

std::string usage()
{
    std::string summary(kSummary);
    summary += lab3::traceFormatDescriptions();
    summary += '.';
    std::string text(kUsageLine);
    text += filled(summary);
    text += kDetails;
    return text;
}

int fail(const std::string &message)
{
    std::cerr << kProgram << ": " << message << '\n';
    return kExitUsage;
}

int usageError(const std::string &message)
{
    std::cerr << kProgram << ": " << message << "\nTry 'lab3-trace --help'.\n";
    return kExitUsage;
}

std::optional<std::string> readAll(const std::string &path)
{
    std::ostringstream text;
    if (path == kStdin) {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    text << in.rdbuf();
    return text.str();
}

// Whole or not at all: written beside the target under a temporary name,
// then renamed over it.
std::optional<std::string> writeWhole(const std::filesystem::path &path, const std::string &content)
{
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::strerror(errno);
        out << content;
        out.flush();
        if (!out) {
            const std::string reason = std::strerror(errno);
            std::filesystem::remove(temporary);
            return reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary);
        return error.message();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::optional<std::string> script;
    std::optional<std::string> output;
    lab3::TraceOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << usage();
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            std::cout << kProgram << ' ' << LAB3_VERSION << '\n';
            return 0;
        }
        if (arg == "-o" || arg == "--output") {
            if (i + 1 == args.size())
                return usageError(std::string(arg) + " needs a file name");
            output = std::string(args[++i]);
        } else if (arg == "--half-period-vector") {
            options.halfPeriod = lab3::VcdVector::include;
        } else if (arg.starts_with("--output=")) {
            output = std::string(arg.substr(std::string_view("--output=").size()));
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usageError("unknown option '" + std::string(arg) + "'");
        } else if (script) {
            return usageError("one script only, found '" + *script + "' and '" + std::string(arg) + "'");
        } else {
            script = std::string(arg);
        }
    }
    if (!script)
        return usageError("no script given");
    if (!output || output->empty())
        return usageError("no output file given (-o " + lab3::traceExtensions("FILE") + ")");
    const lab3::TraceFormat *format = lab3::traceFormatFor(*output);
    if (!format)
        return usageError("cannot tell the format of '" + *output + "': use " + lab3::traceExtensions());

    const std::optional<std::string> text = readAll(*script);
    if (!text)
        return fail("cannot read script '" + *script + "': " + std::strerror(errno));
    const auto parsed = lab3::parseScript(*text);
    if (const auto *error = std::get_if<lab3::ScriptError>(&parsed)) {
        const std::string where = *script == kStdin ? "<stdin>" : *script;
        return fail(where + ":" + std::to_string(error->line) + ": " + error->message);
    }

    std::ostringstream content;
    lab3::writeTrace(lab3::runScript(std::get<std::vector<lab3::ScriptAction>>(parsed)), *format, content,
                     options);
    if (const auto error = writeWhole(*output, content.str()))
        return fail("cannot write '" + *output + "': " + *error);
    return 0;
}
