// The speed field's long-text model through the session: a long paste is
// taken whole and shown through a window, keys reach past the window, the
// window's edits change the text in place, and the short text before a long
// paste is its undo.
#include "sessionfixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace lab3;
using lab3::testing::SessionFixture;

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

std::string zerosEndingIn300(std::size_t size) { return std::string(size - 3, '0') + "300"; }

// The field focused by Tab, its whole text selected, as a user finds it.
struct LongText : SessionFixture {
    LongText()
    {
        press(Key::tab);
        press(Key::tab);
    }
    BoxSelection selection() const
    {
        const int start = std::min(face.anchor, face.position);
        return {face.position, start, std::abs(face.position - face.anchor)};
    }
    void selectWhole()
    {
        face.anchor = 0;
        face.position = utf16Length(face.box);
        session.fieldSelectionChanged(true);
    }
};

} // namespace

TEST(Utf16Positions, CountAsTextBoxesCount)
{
    struct Row {
        std::string text;
        int units;
        int position;
        std::size_t offset;
    };
    const Row rows[] = {
        {"400", 3, 2, 2},
        {"Сч0", 3, 2, 4},                 // two-byte letters
        {"a\xF0\x9F\x98\x80" "b", 4, 3, 5}, // a character beyond the BMP is two units
        {"a\xF0\x9F\x98\x80" "b", 4, 9, 6}, // past the end: the end
        {"", 0, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(utf16Length(row.text), row.units);
        EXPECT_EQ(utf8Offset(row.text, row.position), row.offset);
    }
}

TEST(LongTextBox, APasteOverTheWholeTextIsTakenWholeAndShownThroughAWindow)
{
    LongText f;
    ASSERT_TRUE(f.session.fieldPaste(zerosEndingIn300(kMegabyte), f.selection()));
    EXPECT_EQ(f.session.field().text().size(), kMegabyte);
    EXPECT_EQ(f.session.field().value(), 300);
    EXPECT_EQ(f.session.cycle().timer2().interval(), 300u);
    EXPECT_TRUE(f.session.fieldBox().windowed());
    EXPECT_LT(f.face.box.size(), LineView::kLongText);
    EXPECT_EQ(f.face.box, f.session.fieldBox().boxText());
    EXPECT_EQ(f.face.box.substr(f.face.box.size() - 3), "300"); // the caret after the paste, at the end
    EXPECT_EQ(f.face.position, utf16Length(f.face.box));
    EXPECT_EQ(f.face.fieldChanges, 1);

    // A short paste is the box's own.
    EXPECT_FALSE(f.session.fieldPaste("12", f.selection()));
}

TEST(LongTextBox, HomeEndAndEditsInTheWindowReachTheWholeText)
{
    LongText f;
    f.session.fieldPaste(zerosEndingIn300(kMegabyte), f.selection());
    const char *buffer = f.session.field().text().data();

    EXPECT_EQ(f.press(Key::home), KeyOutcome::handled);
    EXPECT_EQ(f.session.fieldBox().boxText().data(), buffer);
    EXPECT_EQ(f.face.position, 0);
    // "9" typed before the zeros: edited in place, read anew.
    f.face.box.insert(0, "9");
    f.session.fieldEdited(f.face.box, 1, true);
    EXPECT_EQ(f.session.field().text().size(), kMegabyte + 1);
    EXPECT_EQ(f.session.field().text().front(), '9');
    EXPECT_EQ(f.session.field().value(), 0); // far past int32: unreadable
    EXPECT_EQ(f.face.fieldChanges, 2);

    EXPECT_EQ(f.press(Key::end), KeyOutcome::handled);
    EXPECT_EQ(f.face.box.substr(f.face.box.size() - 3), "300");
    // A caret moved near the window's end slides the window on, so keys
    // there still reach the text beyond it.
    f.press(Key::home);
    const std::size_t shownBefore = f.session.fieldBox().boxText().size();
    f.session.fieldCursorMoved(utf16Length(f.face.box) - 1, false);
    EXPECT_GT(f.session.fieldBox().boxText().size(), shownBefore);
    EXPECT_EQ(f.face.box, f.session.fieldBox().boxText());
    EXPECT_EQ(f.face.position, int(shownBefore) - 1);
}

TEST(LongTextBox, UndoBringsBackTheShortTextAndItsSelection)
{
    LongText f;
    f.session.fieldPaste(zerosEndingIn300(kMegabyte), f.selection());
    KeyPress undo{Key::undo, {}, false, true, true};
    EXPECT_EQ(f.session.key(undo), KeyOutcome::passOn); // the box's own steps first
    undo.boxCanUndo = false;
    EXPECT_EQ(f.session.key(undo), KeyOutcome::handled);
    EXPECT_EQ(f.session.field().text(), "400");
    EXPECT_EQ(f.face.box, "400");
    EXPECT_EQ(f.session.cycle().timer2().interval(), 400u);
    EXPECT_FALSE(f.session.fieldBox().windowed());
    // Selected as before the paste: all of it.
    EXPECT_EQ(std::abs(f.face.position - f.face.anchor), 3);
    EXPECT_EQ(f.session.key(undo), KeyOutcome::passOn); // short again: the box's
}

TEST(LongTextBox, CopyAndCutOfTheWholeSelectedTextTakeItAll)
{
    LongText f;
    const std::string text = zerosEndingIn300(kMegabyte);
    f.session.fieldPaste(std::string(text), f.selection());
    const KeyPress copy{Key::copy, {}, false, true, false};
    EXPECT_EQ(f.session.key(copy), KeyOutcome::passOn); // only the window is selected: the box's copy
    f.selectWhole();
    EXPECT_EQ(f.session.key(copy), KeyOutcome::handled);
    ASSERT_EQ(f.face.clipboard.size(), 1u);
    EXPECT_EQ(f.face.clipboard[0], text);
    f.selectWhole();
    EXPECT_EQ(f.session.key({Key::cut, {}, false, true, false}), KeyOutcome::handled);
    EXPECT_EQ(f.face.clipboard.size(), 2u);
    EXPECT_EQ(f.session.field().text(), "");
    EXPECT_EQ(f.session.cycle().timer2().interval(), 0u);
}

TEST(LongTextBox, AStepReplacesALongTextAndTheBoxStartsAnew)
{
    LongText f;
    f.session.fieldPaste(zerosEndingIn300(kMegabyte), f.selection());
    struct Writes : FormListener {
        std::vector<FieldWrite> how;
        void fieldTextShown(std::string_view, FieldWrite w) override { how.push_back(w); }
    } writes;
    f.session.listeners().add(&writes);
    EXPECT_EQ(f.press(Key::up), KeyOutcome::handled);
    EXPECT_EQ(f.session.field().text(), "320");
    EXPECT_FALSE(f.session.fieldBox().windowed());
    EXPECT_EQ(writes.how, std::vector<FieldWrite>{FieldWrite::replace});
    EXPECT_EQ(f.press(Key::up), KeyOutcome::handled);
    EXPECT_EQ(writes.how, (std::vector<FieldWrite>{FieldWrite::replace, FieldWrite::edit}));
    f.session.listeners().remove(&writes);
}
