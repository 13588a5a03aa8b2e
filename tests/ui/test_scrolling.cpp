// Scroll bars appear exactly when the client area is smaller than the
// schematic's 697 x 561, counting the room the other bar takes.
#include "formfixture.h"

#include "ui/panel.h"
#include "ui/pushbutton.h"

#include <QScrollBar>
#include <QStyle>

#include <ostream>

namespace lab3 {
namespace {

constexpr int kExtentWidth = 697;
constexpr int kExtentHeight = 561;

struct ScrollCase {
    int extraWidth;  // in scroll-bar widths, added to the width
    int width;
    int extraHeight; // in scroll-bar widths, added to the height
    int height;
    bool horizontal;
    bool vertical;
};

void PrintTo(const ScrollCase &c, std::ostream *out)
{
    *out << c.width << "+" << c.extraWidth << "bar x " << c.height << "+" << c.extraHeight << "bar";
}

class Scrolling : public FormTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, BarsShowExactlyWhenTheContentDoesNotFit)
{
    showActive();
    const ScrollCase &c = GetParam();
    const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form->verticalScrollBar());
    const QSize size(c.width + c.extraWidth * bar, c.height + c.extraHeight * bar);
    form->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == size; }));
    QApplication::processEvents();
    EXPECT_EQ(form->horizontalScrollBar()->isVisible(), c.horizontal);
    EXPECT_EQ(form->verticalScrollBar()->isVisible(), c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheExtent, Scrolling,
    ::testing::Values(
        // the stored client area and the exact extent: no bars
        ScrollCase{0, 727, 0, 572, false, false}, ScrollCase{0, kExtentWidth, 0, kExtentHeight, false, false},
        // one pixel narrower: a horizontal bar, whose room then calls for a vertical one
        ScrollCase{0, kExtentWidth - 1, 0, kExtentHeight, true, true},
        ScrollCase{0, kExtentWidth - 1, 1, kExtentHeight, true, false},
        // one pixel lower: a vertical bar, and then a horizontal one
        ScrollCase{0, kExtentWidth, 0, kExtentHeight - 1, true, true},
        ScrollCase{1, kExtentWidth, 0, kExtentHeight - 1, false, true}));

TEST_F(FormTest, StepsAreEightPixelsAndAPageAndTheThumbScrollsOnRelease)
{
    showActive();
    const QSize small(300, 200);
    form->resize(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == small; }));
    QApplication::processEvents();
    QScrollBar *h = form->horizontalScrollBar();
    QScrollBar *v = form->verticalScrollBar();
    EXPECT_EQ(h->singleStep(), 8);
    EXPECT_EQ(v->singleStep(), 8);
    EXPECT_EQ(h->pageStep(), form->viewport()->width());
    EXPECT_EQ(v->pageStep(), form->viewport()->height());
    EXPECT_EQ(h->maximum(), kExtentWidth - form->viewport()->width());
    EXPECT_EQ(v->maximum(), kExtentHeight - form->viewport()->height());
    EXPECT_FALSE(h->hasTracking());
    EXPECT_FALSE(v->hasTracking());

    // Keys a button leaves alone do not scroll the window.
    QTest::keyClick(form->Button1, Qt::Key_PageDown);
    QTest::keyClick(form->Button1, Qt::Key_End);
    EXPECT_EQ(form->client()->pos(), QPoint(0, 0));

    // Scrolling moves the whole content together.
    const QRect panel = form->Panel4->geometry();
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form->client()->pos(), QPoint(-8, -form->viewport()->height()));
    EXPECT_EQ(form->Panel4->geometry(), panel);
}

} // namespace
} // namespace lab3
