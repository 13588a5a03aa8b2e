// The window through which a long text is shown, and the whole text it keeps.
#include "sim/lineview.h"

#include <gtest/gtest.h>

#include <string>

using namespace lab3;

namespace {

const std::string kLong = std::string(3 * LineView::kLongText, '0') + "300";

} // namespace

TEST(LineView, ShortTextsAreShownWhole)
{
    for (const std::string &text : {std::string(), std::string("400"), std::string(LineView::kLongText, '7')}) {
        LineView view;
        view.show(text, text.size() / 2);
        EXPECT_FALSE(view.windowed());
        EXPECT_EQ(view.window(), text);
    }
}

TEST(LineView, ALongTextIsShownAroundTheCaret)
{
    struct Row {
        std::size_t caret;
        std::size_t start;
        std::size_t end;
    };
    const std::size_t size = kLong.size();
    const Row rows[] = {
        {0, 0, LineView::kReach},
        {5000, 5000 - LineView::kReach, 5000 + LineView::kReach},
        {size, size - LineView::kReach, size},
        {size + 10, size - LineView::kReach, size}, // past the end: at the end
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caret);
        LineView view;
        view.show(kLong, row.caret);
        EXPECT_TRUE(view.windowed());
        EXPECT_EQ(view.windowStart(), row.start);
        EXPECT_EQ(view.window(), std::string_view(kLong).substr(row.start, row.end - row.start));
        EXPECT_EQ(view.text(), kLong);
    }
}

TEST(LineView, WindowEndsNeverSplitACharacter)
{
    // Two-byte characters: every odd offset falls inside one.
    std::string text;
    for (std::size_t i = 0; i < LineView::kLongText; ++i)
        text += "\xD0\x96";
    LineView view;
    view.show(text, 3001);
    EXPECT_EQ(view.windowStart() % 2, 0u);
    EXPECT_EQ(view.window().size() % 2, 0u);
    EXPECT_NE(view.windowStart(), 0u);
}

TEST(LineView, AnEditInTheWindowKeepsTheHiddenParts)
{
    LineView view;
    view.show(kLong, 6000);
    const std::size_t start = view.windowStart();
    std::string window(view.window());
    window.insert(10, "12");
    window.erase(0, 3);
    view.windowEdited(window);
    std::string expected = kLong;
    expected.insert(start + 10, "12");
    expected.erase(start, 3);
    EXPECT_EQ(view.text(), expected);
    EXPECT_EQ(view.window(), window);
    // Emptying the window leaves the two hidden parts joined.
    view.windowEdited("");
    EXPECT_EQ(view.text(), expected.substr(0, start) + expected.substr(start + window.size()));
}

TEST(LineView, OnlyACaretNearAHiddenPartSlides)
{
    LineView view;
    view.show(kLong, 0); // nothing hidden before the window
    const std::size_t shown = view.window().size();
    EXPECT_FALSE(view.nearHiddenPart(0));
    EXPECT_TRUE(view.nearHiddenPart(shown - 1));
    EXPECT_FALSE(view.nearHiddenPart(shown - LineView::kEdge));
    view.centreOn(kLong.size()); // nothing hidden after it
    EXPECT_TRUE(view.nearHiddenPart(LineView::kEdge - 1));
    EXPECT_FALSE(view.nearHiddenPart(LineView::kEdge));
    EXPECT_FALSE(view.nearHiddenPart(view.window().size()));
}
