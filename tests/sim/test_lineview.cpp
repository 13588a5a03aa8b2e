// The window through which a long text is shown, kept as bounds in a text
// owned elsewhere.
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
        LineView view(text);
        view.centreOn(text.size() / 2);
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
        LineView view(kLong);
        view.centreOn(row.caret);
        EXPECT_TRUE(view.windowed());
        EXPECT_EQ(view.windowStart(), row.start);
        EXPECT_EQ(view.window(), std::string_view(kLong).substr(row.start, row.end - row.start));
    }
}

TEST(LineView, WindowEndsNeverSplitACharacter)
{
    // Two-byte characters: every odd offset falls inside one.
    std::string text;
    for (std::size_t i = 0; i < LineView::kLongText; ++i)
        text += "\xD0\x96";
    LineView view(text);
    view.centreOn(3001);
    EXPECT_EQ(view.windowStart() % 2, 0u);
    EXPECT_EQ(view.window().size() % 2, 0u);
    EXPECT_NE(view.windowStart(), 0u);
}

TEST(LineView, AnEditInTheWindowKeepsTheHiddenParts)
{
    std::string text = kLong;
    LineView view(text);
    view.centreOn(6000);
    const std::size_t start = view.windowStart();
    std::string window(view.window());
    const std::string before = text.substr(0, start);
    const std::string after = text.substr(start + window.size());
    window.insert(10, "12");
    window.erase(0, 3);
    text.replace(start, view.windowLength(), window);
    view.windowEdited(window.size());
    EXPECT_EQ(view.windowStart(), start);
    EXPECT_EQ(view.window(), window);
    EXPECT_TRUE(view.nearHiddenPart(0));
    EXPECT_EQ(text, before + window + after);
    // Emptying the window leaves the two hidden parts joined.
    text.erase(start, view.windowLength());
    view.windowEdited(0);
    EXPECT_EQ(view.window(), "");
    EXPECT_EQ(text, before + after);
}

// The text may be replaced where it is kept before the view is centred on
// it again; the window meanwhile never reaches past its end.
TEST(LineView, FollowsItsTextWhenCentredAgain)
{
    std::string text = kLong;
    LineView view(text);
    view.centreOn(text.size());
    text = "20";
    EXPECT_TRUE(view.window().empty());
    view.centreOn(1);
    EXPECT_FALSE(view.windowed());
    EXPECT_EQ(view.window(), "20");
    text = kLong;
    view.centreOn(0);
    EXPECT_TRUE(view.windowed());
    EXPECT_EQ(view.window(), std::string_view(kLong).substr(0, LineView::kReach));
}

TEST(LineView, OnlyACaretNearAHiddenPartSlides)
{
    LineView view(kLong);
    view.centreOn(0); // nothing hidden before the window
    const std::size_t shown = view.window().size();
    EXPECT_FALSE(view.nearHiddenPart(0));
    EXPECT_TRUE(view.nearHiddenPart(shown - 1));
    EXPECT_FALSE(view.nearHiddenPart(shown - LineView::kEdge));
    view.centreOn(kLong.size()); // nothing hidden after it
    EXPECT_TRUE(view.nearHiddenPart(LineView::kEdge - 1));
    EXPECT_FALSE(view.nearHiddenPart(LineView::kEdge));
    EXPECT_FALSE(view.nearHiddenPart(view.window().size()));
}
