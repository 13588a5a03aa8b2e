/*
 * Tests the message catalogue, the built-in Russian catalogue, the language chosen from the
 * session's environment, the language names of the option and placeholder filling. moBytes writes
 * a .mo image in memory, which Catalogue::fromMo must read in both byte orders and refuse when cut
 * short or when its first word is wrong. The language table is fed to languageFromEnvironment
 * through variable(), which answers from whatever Session `current` points at. Since useLanguage
 * switches what localized returns, the Russian test switches back to English each time.
 */
#include "i18n/builtin.h"
#include "i18n/catalogue.h"
#include "i18n/language.h"
#include "i18n/words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace lab3 {
namespace {

// A .mo file as msgfmt lays it out (no hash table), in either byte order.
std::string moBytes(const std::map<std::string, std::string> &messages, bool bigEndian)
{
    // Each word goes out least significant byte first, or most significant first when bigEndian is
    // set.
    std::string out;
    const auto word = [&out, bigEndian](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(value >> (8 * (bigEndian ? 3 - i : i)) & 0xff);
    };
    const auto count = static_cast<std::uint32_t>(messages.size());
    // The header is seven words, 28 bytes, and each table holds one 8-byte entry (length, offset)
    // per message. With three messages the originals start at 28, the translations at 52 and the
    // strings at 76.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t at = translations + 8 * count;
    // The magic word, then revision 0; the last two header words are a hash table size and offset
    // of zero.
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    // All msgids come first, then all msgstrs, in std::map order, so the empty header id leads
    // both tables. The string bytes are appended in that same order, so each recorded offset
    // matches.
    for (const bool translated : {false, true})
        for (const auto &[msgid, msgstr] : messages) {
            const std::string &text = translated ? msgstr : msgid;
            word(static_cast<std::uint32_t>(text.size()));
            word(at);
            strings += text + '\0';
            // The recorded length leaves out the NUL, but the next offset must step past it.
            at += static_cast<std::uint32_t>(text.size() + 1);
        }
    return out + strings;
}

// The empty msgid carries the header, which the catalogue does not count as a message.
const std::map<std::string, std::string> kMessages = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Pause", "Пауза"},
    {"Step", "Шаг"},
};

TEST(Catalogue, ReadsBothByteOrders)
{
    for (const bool bigEndian : {false, true}) {
        const std::optional<Catalogue> catalogue = Catalogue::fromMo(moBytes(kMessages, bigEndian));
        ASSERT_TRUE(catalogue) << bigEndian;
        EXPECT_EQ(catalogue->size(), kMessages.size() - 1) << "the header is not a message";
        for (const auto &[msgid, msgstr] : kMessages) {
            if (!msgid.empty()) {
                EXPECT_EQ(catalogue->lookup(msgid), msgstr);
            }
        }
        EXPECT_EQ(catalogue->lookup("Faster"), "Faster") << "a missing message stays English";
    }
}

TEST(Catalogue, RefusesEveryTruncationAndAWrongMagic)
{
    const std::string whole = moBytes(kMessages, false);
    // Only the last string's closing NUL may go: the lengths do not count it.
    for (std::size_t size = 0; size + 1 < whole.size(); ++size)
        EXPECT_FALSE(Catalogue::fromMo(std::string_view(whole).substr(0, size))) << size;
    std::string wrong = whole;
    wrong[0] = 'x';
    EXPECT_FALSE(Catalogue::fromMo(wrong));
}

// The catalogue built from po/ru.po: every entry has a translation that
// differs from its English, and the words follow the language chosen.
TEST(Catalogue, BuiltInRussianTranslatesTheFaceWords)
{
    const std::optional<Catalogue> russian = Catalogue::fromMo(builtinCatalogue(Language::russian));
    ASSERT_TRUE(russian);
    EXPECT_GT(russian->size(), 0u);
    // English needs no catalogue, so its built-in one is empty.
    EXPECT_TRUE(builtinCatalogue(Language::english).empty());
    for (const char *msgid : {"Pause", "Timing diagram", "bus indicator", "time, ms"}) {
        useLanguage(Language::russian);
        EXPECT_NE(localized(msgid), msgid);
        EXPECT_EQ(localized(msgid), russian->lookup(msgid));
        useLanguage(Language::english);
        EXPECT_EQ(localized(msgid), msgid);
    }
}

// Each field is one variable's value, with nullptr for an unset variable. The rows expect LC_ALL
// before LC_MESSAGES before LANG, an empty value to count as unset, and LANGUAGE's list to choose
// by its first known entry. When no entry in that list is known, the choice falls through to the
// locale variables.
struct Session {
    const char *language, *lcAll, *lcMessages, *lang;
    Language expected;
};
const Session kSessions[] = {
    {nullptr, nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
    {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::english},
    {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::english},
    {nullptr, nullptr, nullptr, nullptr, Language::english},
    {nullptr, nullptr, nullptr, "ru", Language::russian},
    {nullptr, nullptr, nullptr, "ru_UA@euro", Language::russian},
    {nullptr, nullptr, nullptr, "rus", Language::english},
    {nullptr, nullptr, "ru_RU.UTF-8", "en_US.UTF-8", Language::russian},
    {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", Language::english},
    {nullptr, "", "ru_RU.UTF-8", "en_US.UTF-8", Language::russian},
    {"ru:en", nullptr, nullptr, "en_US.UTF-8", Language::russian},
    {"de:fr:ru_RU", "en_US.UTF-8", nullptr, nullptr, Language::russian},
    {"en_GB:ru", nullptr, nullptr, "ru_RU.UTF-8", Language::english},
    {"de", nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
    {"", nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
};

// Set by the loop before each call, since variable() dereferences it.
const Session *current = nullptr;

// Any other name reads as unset.
const char *variable(const char *name)
{
    const std::string_view n(name);
    return n == "LANGUAGE" ? current->language
        : n == "LC_ALL"    ? current->lcAll
        : n == "LC_MESSAGES" ? current->lcMessages
        : n == "LANG"      ? current->lang
                           : nullptr;
}

TEST(Language, FollowsTheSessionLikeGettext)
{
    for (const Session &session : kSessions) {
        current = &session;
        EXPECT_EQ(languageFromEnvironment(variable), session.expected)
            << (session.language ? session.language : "-") << ' ' << (session.lcAll ? session.lcAll : "-") << ' '
            << (session.lcMessages ? session.lcMessages : "-") << ' ' << (session.lang ? session.lang : "-");
    }
}

TEST(Language, NamesForTheOption)
{
    EXPECT_EQ(languageNamed("ru"), Language::russian);
    EXPECT_EQ(languageNamed("en"), Language::english);
    // Only the exact lowercase codes are accepted, and languageCode gives back the same code.
    for (const char *bad : {"", "RU", "ru_RU", "de", "english"})
        EXPECT_FALSE(languageNamed(bad)) << bad;
    for (const Language language : {Language::english, Language::russian})
        EXPECT_EQ(languageNamed(languageCode(language)), language);
}

TEST(Words, SubstitutedFillsPlacesInAnyOrder)
{
    EXPECT_EQ(substituted("%1 to %2 ms", {"3", "4"}), "3 to 4 ms");
    EXPECT_EQ(substituted("%2, %1", {"a", "b"}), "b, a");
    // A "%" not followed by a digit stays as written, and so does a place with no value given.
    EXPECT_EQ(substituted("100% of %1; %3 stays", {"x"}), "100% of x; %3 stays");
}

} // namespace
} // namespace lab3
