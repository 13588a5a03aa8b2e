// The program's own options: zoom and palette, every other argument ignored.
#include "app/displayoptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace lab3 {
namespace {

using Palette = DisplayOptions::Palette;

// One accepted row: the arguments with no program's name in front, and the zoom and palette they
// must give.
struct Case {
    std::vector<std::string_view> arguments;
    int zoom;
    Palette palette;
};

// Lets gtest show a row as its arguments separated by spaces when a parameterized case fails.
void PrintTo(const Case &c, std::ostream *out)
{
    for (std::string_view argument : c.arguments)
        *out << argument << ' ';
}

const Case kAccepted[] = {
    {{}, 1, Palette::standard},
    {{"--zoom", "2"}, 2, Palette::standard},
    {{"--zoom=4"}, 4, Palette::standard},
    {{"--zoom", "1"}, 1, Palette::standard},
    {{"--palette", "safe"}, 1, Palette::safe},
    {{"--palette=default"}, 1, Palette::standard},
    {{"--palette", "safe", "--zoom", "3"}, 3, Palette::safe},
    {{"--zoom", "2", "--zoom", "3"}, 3, Palette::standard}, // the last one holds
    {{"--ignored", "argument", "-platform", "xcb", "zoom", "--zoomed=9", "--palettes"}, 1, Palette::standard},
    {{"file.txt", "--palette", "safe", "--unknown=7"}, 1, Palette::safe},
};

class Accepted : public ::testing::TestWithParam<Case> {};

TEST_P(Accepted, GiveTheirOptions)
{
    // The result holds DisplayOptions on success or a std::string message on refusal; the ASSERT
    // prints that message and stops before std::get asks for the wrong alternative.
    const auto parsed = parseDisplayOptions(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<DisplayOptions>(parsed)) << std::get<std::string>(parsed);
    const auto &options = std::get<DisplayOptions>(parsed);
    EXPECT_EQ(options.zoom, GetParam().zoom);
    EXPECT_EQ(options.palette, GetParam().palette);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Accepted, ::testing::ValuesIn(kAccepted));

// One refused row: mentions is text the message must contain, either the bad value in quotes or
// the "needs a value" phrase when the value is missing.
struct Refused {
    std::vector<std::string_view> arguments;
    const char *mentions;
};

void PrintTo(const Refused &c, std::ostream *out)
{
    for (std::string_view argument : c.arguments)
        *out << argument << ' ';
}

const Refused kRefused[] = {
    {{"--zoom", "7"}, "'7'"},
    {{"--zoom", "0"}, "'0'"},
    {{"--zoom=-1"}, "'-1'"},
    {{"--zoom", "2x"}, "'2x'"},
    {{"--zoom", "1.5"}, "'1.5'"},
    {{"--zoom="}, "''"},
    {{"--zoom"}, "--zoom needs a value"},
    {{"--palette", "purple"}, "'purple'"},
    {{"--palette", "Safe"}, "'Safe'"},
    {{"--palette"}, "--palette needs a value"},
};

class Refusing : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusing, BadValuesGetOneLine)
{
    const auto parsed = parseDisplayOptions(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    const auto &message = std::get<std::string>(parsed);
    EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    // The message must be a single line, with no newline anywhere in it.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Arguments, Refusing, ::testing::ValuesIn(kRefused));

} // namespace
} // namespace lab3
