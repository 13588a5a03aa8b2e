// lab3-trace: the exchange cycle on a virtual clock, from a script of timed
// user actions, written at once as a trace file of any of the formats. No
// window, no Qt.
#include "trace/formats.h"
#include "form/scriptrun.h"
#include "i18n/builtin.h"
#include "i18n/words.h"

#include <unistd.h>

#include <algorithm>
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

// Every failure exits with this status, whether it comes from usage or from input and output.
constexpr int kExitUsage = 2;
constexpr std::string_view kProgram = "lab3-trace";
// A script path of "-" reads standard input, and parse errors then name it "<stdin>".
constexpr std::string_view kStdin = "-";

// The help's lines stay within this width; the summary, which lists the
// formats, is filled to it.
constexpr std::size_t kUsageWidth = 79;

constexpr std::string_view kUsageLine = N_("Usage: lab3-trace SCRIPT -o FILE\n");
constexpr std::string_view kSummary =
    N_("Runs the lab3 exchange cycle on a virtual clock through the timed actions of SCRIPT (\"-\" reads "
       "standard input) and writes the trace to FILE as %1.");
constexpr std::string_view kDetails = N_(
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
    "  --lang NAME        the language of the messages and the diagram: ru or en\n"
    "  -h, --help         this text\n"
    "  -v, --version      the version\n");

// UTF-8 characters, as a terminal's columns count them for these texts.
std::size_t characters(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Русский" counts as 7
    // and not 14.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// Words filled into lines of at most kUsageWidth characters.
std::string filled(std::string_view text)
{
    std::string out;
    std::size_t column = 0;
    while (!text.empty()) {
        // Words are split at single spaces, so two spaces in a row yield an empty word that still
        // takes up a separating space.
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (column > 0) {
            // A word that would pass the width starts a new line. At column 75, a five-character
            // word needs 75 + 1 + 5 = 81 > 79, so it wraps. A word longer than the width still
            // gets a line of its own.
            const bool fits = column + 1 + characters(word) <= kUsageWidth;
            out += fits ? ' ' : '\n';
            column = fits ? column + 1 : 0;
        }
        out += word;
        column += characters(word);
    }
    return out + '\n';
}

std::string usage()
{
    // The formats are filled into the translated summary before wrapping, so the line breaks
    // follow the language in use.
    const std::string summary = lab3::substituted(lab3::localized(kSummary), {lab3::traceFormatDescriptions()});
    std::string text(lab3::localized(kUsageLine));
    text += filled(summary);
    text += lab3::localized(kDetails);
    return text;
}

int fail(const std::string &message)
{
    std::cerr << kProgram << ": " << message << '\n';
    return kExitUsage;
}

int usageError(const std::string &message)
{
    // Unlike fail, this adds the hint to try --help.
    std::cerr << kProgram << ": " << message << '\n' << lab3::localized("Try 'lab3-trace --help'.") << '\n';
    return kExitUsage;
}

std::optional<std::string> readAll(const std::string &path)
{
    std::ostringstream text;
    if (path == kStdin) {
        // Standard input is read whole, with no failure reported.
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    // An unopenable file gives nullopt, and the caller reports it using errno.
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
    // "out.vcd" becomes something like "out.vcd.<pid>.tmp", which sits in the same directory as
    // the target.
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::strerror(errno);
        out << content;
        // Flushing before the check makes buffered write errors show up while the temporary can
        // still be removed.
        out.flush();
        if (!out) {
            const std::string reason = std::strerror(errno);
            std::filesystem::remove(temporary);
            return reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    // If the rename fails, the temporary is removed and the target keeps whatever it held before.
    if (error) {
        std::filesystem::remove(temporary);
        return error.message();
    }
    return std::nullopt;
}

// A message in the session's language with its arguments filled in.
std::string said(std::string_view pattern, std::initializer_list<std::string_view> arguments = {})
{
    return lab3::substituted(lab3::localized(pattern), arguments);
}

// --lang NAME or --lang=NAME, wherever it stands: every message, the help
// included, is in its language.
std::optional<std::string_view> languageOption(const std::vector<std::string_view> &args)
{
    // A later --lang overrides an earlier one. A --lang with nothing after it gives an empty name,
    // which languageNamed rejects.
    std::optional<std::string_view> value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang")
            value = i + 1 < args.size() ? args[i + 1] : std::string_view();
        else if (args[i].starts_with("--lang="))
            value = args[i].substr(std::string_view("--lang=").size());
    }
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::optional<std::string> script;
    std::optional<std::string> output;
    lab3::TraceOptions options;
    // The language is settled before any other argument is checked, so every message, including
    // errors about the arguments, comes out translated.
    const std::optional<std::string_view> lang = languageOption(args);
    const std::optional<lab3::Language> language = lang ? lab3::languageNamed(*lang) : std::nullopt;
    // The catalogue is installed even when --lang is invalid, using the session's language, so the
    // complaint below is itself translated.
    lab3::useLanguage(language.value_or(lab3::sessionLanguage()));
    if (lang && !language)
        return usageError(said("--lang takes 'ru' or 'en', not '%1'", {*lang}));
    // Arguments are checked from left to right, so "-x -h" stops at the unknown option before help
    // is printed.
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
                return usageError(said("%1 needs a file name", {arg}));
            // The next argument is taken as the file name even when it starts with '-'.
            output = std::string(args[++i]);
        } else if (arg == "--lang") {
            // Skips --lang's value, which languageOption has already read.
            ++i;
        } else if (arg.starts_with("--lang=")) {
        } else if (arg == "--half-period-vector") {
            options.halfPeriod = lab3::VcdVector::include;
        } else if (arg.starts_with("--output=")) {
            output = std::string(arg.substr(std::string_view("--output=").size()));
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usageError(said("unknown option '%1'", {arg}));
        } else if (script) {
            return usageError(said("one script only, found '%1' and '%2'", {*script, arg}));
        } else {
            script = std::string(arg);
        }
    }
    if (!script)
        return usageError(said("no script given"));
    // An empty --output= counts as no output file.
    if (!output || output->empty())
        return usageError(said("no output file given (-o %1)", {lab3::traceExtensions("FILE")}));
    // The output format is chosen from the output file name alone.
    const lab3::TraceFormat *format = lab3::traceFormatFor(*output);
    if (!format)
        return usageError(said("cannot tell the format of '%1': use %2", {*output, lab3::traceExtensions()}));

    const std::optional<std::string> text = readAll(*script);
    if (!text)
        return fail(said("cannot read script '%1': %2", {*script, std::strerror(errno)}));
    const auto parsed = lab3::parseScript(*text);
    if (const auto *error = std::get_if<lab3::ScriptError>(&parsed)) {
        // Parse errors come out as "path:line: message".
        const std::string where = *script == kStdin ? "<stdin>" : *script;
        return fail(where + ":" + std::to_string(error->line) + ": " + error->message);
    }

    std::ostringstream content;
    // The whole trace is first written to memory, so the file is touched only once the run and the
    // formatting have finished.
    lab3::writeTrace(lab3::runScript(std::get<std::vector<lab3::ScriptAction>>(parsed)), *format, content,
                     options);
    if (const auto error = writeWhole(*output, content.str()))
        return fail(said("cannot write '%1': %2", {*output, *error}));
    return 0;
}
