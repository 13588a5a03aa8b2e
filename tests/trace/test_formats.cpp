/*
 * Tests the trace-format table: how a format is chosen from a file name's last extension in any
 * letter case, whether the table is consistent, and whether each writer begins its output as its
 * format does. formatNamedBy reduces traceFormatFor's row pointer to that row's name, so that
 * cases compare as optional names. upper builds uppercase extensions for the case-insensitive
 * checks. The writer test runs a one-second script through parseScript and runScript and passes
 * the same trace to every row's writer.
 */
#include "trace/formats.h"
#include "form/scriptrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace lab3;

namespace {

std::optional<std::string_view> formatNamedBy(const char *fileName)
{
    const TraceFormat *format = traceFormatFor(fileName);
    // A file name with no matching row maps to nullopt, so a case can expect "no format".
    return format ? std::optional(format->name) : std::nullopt;
}

std::string upper(std::string text)
{
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

TEST(TraceFormat, FollowsTheExtension)
{
    struct Case {
        const char *fileName;
        std::optional<std::string_view> format;
    };
    // Only the final path component's last extension counts, so a dot in a directory name
    // ("dir.vcd/run"), a bare ".vcd" or a trailing ".bak" gives no format.
    const Case cases[] = {
        {"run.vcd", "vcd"},        {"run.CSV", "csv"},         {"dir.x/run.svg", "svg"},
        {"run.txt", std::nullopt}, {"run", std::nullopt},      {"dir.vcd/run", std::nullopt},
        {".vcd", std::nullopt},    {"dir/.svg", std::nullopt}, {"run.vcd.bak", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNamedBy(c.fileName), c.format) << c.fileName;
}

// The table is the one list of formats: each row is found by its own
// extension in any case, and no two rows share a name or an extension.
TEST(TraceFormat, EveryRowIsFoundByItsExtension)
{
    ASSERT_FALSE(traceFormats().empty());
    std::set<std::string> names;
    std::set<std::string> extensions;
    for (const TraceFormat &format : traceFormats()) {
        const std::string extension(format.extension);
        ASSERT_TRUE(extension.size() > 1 && extension.front() == '.') << extension;
        // Both a plain name and an uppercased one under a dotted directory must find this very
        // row, compared by address.
        for (const std::string &fileName : {"run" + extension, "dir.d/RUN" + upper(extension)})
            EXPECT_EQ(traceFormatFor(fileName), &format) << fileName;
        // The extension on its own is a hidden file's name, not a file with that extension.
        EXPECT_EQ(traceFormatFor(extension), nullptr) << extension;
        EXPECT_TRUE(names.insert(std::string(format.name)).second) << format.name;
        // Extensions are stored uppercased, so two that differ only in letter case count as
        // duplicates.
        EXPECT_TRUE(extensions.insert(upper(extension)).second) << extension;
        EXPECT_FALSE(format.description.empty()) << extension;
        EXPECT_FALSE(format.mimeType.empty()) << extension;
    }
}

// Each row's writer is its own format's: its file begins as that format
// does. A new row needs its beginning here.
TEST(TraceFormat, EachRowWritesItsOwnFormat)
{
    struct Beginning {
        std::string_view name;
        std::string_view text;
    };
    constexpr Beginning kBeginnings[] = {
        {"vcd", "$comment lab3 exchange cycle;"},
        {"csv", "time_ms,event,indicator,state,value\r\n"},
        {"svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "},
    };
    const auto script = parseScript("0 start; 1000 stop");
    // std::get throws if parseScript returned anything other than actions, and GoogleTest reports
    // that as a failure.
    const Trace trace = runScript(std::get<std::vector<ScriptAction>>(script));
    for (const TraceFormat &format : traceFormats()) {
        const auto beginning = std::ranges::find(kBeginnings, format.name, &Beginning::name);
        // A row with no known beginning fails the test rather than being skipped.
        if (beginning == std::end(kBeginnings)) {
            ADD_FAILURE() << "no beginning known for " << format.name;
            continue;
        }
        std::ostringstream out;
        writeTrace(trace, format, out);
        // On failure, the first 80 characters show how the writer actually began.
        EXPECT_TRUE(out.str().starts_with(beginning->text)) << format.name << ": " << out.str().substr(0, 80);
    }
}
