// The page's address parameters: each value the core takes, and each it
// does not named once and left out.
#include "web/pageoptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace lab3;

namespace {

// One query's pairs, taken in order, with the options and warnings that must result.
struct OptionsCase {
    const char *what;
    std::vector<std::pair<std::string, std::string>> query;
    // The speed is kept as the raw text the field would read, or nullopt when no speed was taken.
    std::optional<std::string> speedText;
    // Compared by address with the chosen palette's colours.
    const SchematicColours *colours;
    int zoom;
    bool embed;
    // Expected in the order the rejected pairs appear in the query.
    std::vector<std::string> warnings;
};

// Unknown or differently cased names, and the empty name, warn about nothing and change nothing.
// lang and captions compare case-sensitively, so 'RU' warns. In the last row the value is 38 nines
// and three two-byte é, 44 bytes: the warning quotes the nines and one whole é, then an ellipsis.
const OptionsCase kCases[] = {
    {"none", {}, std::nullopt, &kSchematicColours, 1, false, {}},
    {"all taken",
     {{"speed", "250"}, {"palette", "safe"}, {"zoom", "2"}, {"embed", "1"}},
     "250",
     &kColourSafeColours,
     2,
     true,
     {}},
    // The text as the field reads it: spaces before it, hex, a sign.
    {"speed as the field reads it", {{"speed", "  $FA"}}, "  $FA", &kSchematicColours, 1, false, {}},
    {"negative speed", {{"speed", "-20"}}, "-20", &kSchematicColours, 1, false, {}},
    {"embed off", {{"embed", "0"}, {"palette", "default"}}, std::nullopt, &kSchematicColours, 1, false, {}},
    {"names not known", {{"language", "en"}, {"Speed", "x"}, {"", "1"}}, std::nullopt, &kSchematicColours, 1, false, {}},
    {"bad values",
     {{"speed", "fast"}, {"palette", "purple"}, {"zoom", "7"}, {"embed", "yes"}},
     std::nullopt,
     &kSchematicColours,
     1,
     false,
     {"lab3: speed takes a number as the speed field reads it, not 'fast': ignored",
      "lab3: palette takes 'default' or 'safe', not 'purple': ignored",
      "lab3: zoom takes a whole number from 1 to 4, not '7': ignored", "lab3: embed takes 1 or 0, not 'yes': ignored"}},
    {"bad language and captions",
     {{"lang", "de"}, {"lang", "RU"}, {"captions", "ru"}, {"captions", ""}},
     std::nullopt,
     &kSchematicColours,
     1,
     false,
     {"lab3: lang takes 'ru' or 'en', not 'de': ignored", "lab3: lang takes 'ru' or 'en', not 'RU': ignored",
      "lab3: captions takes 'en', not 'ru': ignored", "lab3: captions takes 'en', not '': ignored"}},
    {"empty values",
     {{"speed", ""}, {"zoom", ""}},
     std::nullopt,
     &kSchematicColours,
     1,
     false,
     {"lab3: speed takes a number as the speed field reads it, not '': ignored",
      "lab3: zoom takes a whole number from 1 to 4, not '': ignored"}},
    // A bad value leaves a good one before it standing; the last good one counts.
    {"given twice",
     {{"zoom", "3"}, {"zoom", "1.5"}, {"speed", "100"}, {"speed", "200"}},
     "200",
     &kSchematicColours,
     3,
     false,
     {"lab3: zoom takes a whole number from 1 to 4, not '1.5': ignored"}},
    {"a long value quoted by its start",
     {{"speed", std::string(38, '9') + "ééé"}},
     std::nullopt,
     &kSchematicColours,
     1,
     false,
     {"lab3: speed takes a number as the speed field reads it, not '" + std::string(38, '9') + "é…': ignored"}},
};

} // namespace

// Each case starts from a fresh PageOptions. Even with an empty query the palette is set, to
// kSchematicColours, with zoom 1 and embed off.
TEST(PageOptions, TakesWhatTheCoreReadsAndNamesTheRest)
{
    for (const OptionsCase &c : kCases) {
        SCOPED_TRACE(c.what);
        PageOptions options;
        std::vector<std::string> warnings;
        // take returns a warning only for a known name with a rejected value; pairs go in query
        // order, so a later good value replaces an earlier one.
        for (const auto &[name, value] : c.query)
            if (const std::optional<std::string> warning = options.take(name, value))
                warnings.push_back(*warning);
        EXPECT_EQ(options.speedText, c.speedText);
        // Stops the case before the palette is dereferenced.
        ASSERT_NE(options.palette, nullptr);
        EXPECT_EQ(&options.palette->colours, c.colours);
        EXPECT_EQ(options.zoom, c.zoom);
        EXPECT_EQ(options.embed, c.embed);
        EXPECT_EQ(warnings, c.warnings);
    }
}

namespace {

// The page's language: the address's lang over the browser's preferred
// languages (navigator.languages), of which the first Russian or English one
// counts; English when none is.
struct LanguageCase {
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::string_view> preferred;
    Language expected;
};

// A tag counts as Russian or English by its first subtag, in any case and with '-' or '_' after
// it, so en-Latn-US is English and rue is neither. A taken lang wins over every tag.
const LanguageCase kLanguageCases[] = {
    {{}, {"ru-RU"}, Language::russian},
    {{}, {"en-US"}, Language::english},
    {{}, {"de-DE"}, Language::english},
    {{}, {}, Language::english},
    {{}, {"de-DE", "ru-RU", "en-US"}, Language::russian},
    {{}, {"de", "en-GB", "ru"}, Language::english},
    {{}, {"uk-UA", "RU"}, Language::russian},
    {{}, {"ru_RU"}, Language::russian},
    {{}, {"en-Latn-US", "ru"}, Language::english},
    // Not Russian: another language's code that starts alike, and no tag.
    {{}, {"rue", "*", "", "-ru", "ru-RU"}, Language::russian},
    {{}, {"rue", "*", ""}, Language::english},
    {{{"lang", "en"}}, {"ru-RU"}, Language::english},
    {{{"lang", "ru"}}, {"de-DE"}, Language::russian},
    {{{"lang", "ru"}, {"lang", "en"}}, {"ru"}, Language::english},
    // A value not taken leaves the browser's choice.
    {{{"lang", "de"}}, {"ru-RU"}, Language::russian},
    {{{"lang", "ru"}, {"lang", "xx"}}, {"en"}, Language::russian},
};

} // namespace

TEST(PageOptions, LanguageIsTheAddressesElseTheFirstRussianOrEnglishPreferred)
{
    for (const LanguageCase &c : kLanguageCases) {
        PageOptions options;
        std::string shown;
        for (const auto &[name, value] : c.query) {
            // Warnings are not checked here; only the language that results matters.
            options.take(name, value);
            shown += name + "=" + value + " ";
        }
        for (const std::string_view tag : c.preferred)
            shown += "[" + std::string(tag) + "]";
        EXPECT_EQ(options.languageFor(c.preferred), c.expected) << shown;
    }
}

// lang=en leaves the designed captions in place. Only captions=en switches to the English set, and
// a rejected captions value leaves the set already chosen.
TEST(PageOptions, CaptionsAreTheDesignedOnesUnlessEnglishIsAsked)
{
    PageOptions options;
    EXPECT_EQ(options.captions, CaptionSet::designed);
    options.take("lang", "en");
    EXPECT_EQ(options.captions, CaptionSet::designed);
    options.take("captions", "en");
    EXPECT_EQ(options.captions, CaptionSet::english);
    options.take("captions", "ru");
    EXPECT_EQ(options.captions, CaptionSet::english);
}
