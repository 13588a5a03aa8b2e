// A text handed into the module: room asked for, written, taken whole.
#include "web/textinbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace lab3;

TEST(TextInbox, TakesWhatWasWrittenIntoItsRoom)
{
    TextInbox inbox;
    std::memcpy(inbox.room(5), "12300", 5);
    EXPECT_EQ(inbox.take(3), "123");
    EXPECT_EQ(inbox.take(0), "");
}

// The page's first guess of one byte a UTF-16 unit falls short for other
// than ASCII: the room grows, keeping what was written.
TEST(TextInbox, ARoomThatGrowsKeepsWhatWasWritten)
{
    TextInbox inbox;
    std::memcpy(inbox.room(2), "\xC3\xA9", 2);
    char *more = inbox.room(2 + 3 * 2);
    std::memcpy(more + 2, "\xE2\x82\xAC", 3);
    EXPECT_EQ(inbox.take(5), "\xC3\xA9\xE2\x82\xAC");
}

// A text taken is the inbox's no longer: the field keeps the only copy, with
// room to edit in place and no more.
TEST(TextInbox, ATakenTextKeepsRoomToEditAndNoMore)
{
    TextInbox inbox;
    constexpr std::size_t kRoom = 3 * 1000 * 1000;
    std::memset(inbox.room(kRoom), '0', kRoom);
    const std::string text = inbox.take(kRoom / 3);
    EXPECT_EQ(text.size(), kRoom / 3);
    EXPECT_GE(text.capacity(), text.size() + TextInbox::kRoomToEdit);
    EXPECT_LT(text.capacity(), kRoom / 2);
    EXPECT_EQ(inbox.take(10), "");

    std::memset(inbox.room(kRoom), '0', kRoom);
    EXPECT_GE(inbox.take(kRoom).capacity(), kRoom + TextInbox::kRoomToEdit);
}
