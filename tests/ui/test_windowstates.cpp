// The window through a whole normal run, state by state, as it appears on the
// screen. In every state each picture slot shows its visible picture where no
// block covers it, the block's bevel where one does, and what lies beneath
// where the picture ends; a step repaints nothing until its handler has
// returned, and then changes no pixel outside the slots it changed.
#include "formfixture.h"

#include "support/schematicplaces.h"
#include "support/systempalette.h"

#include "schematic/layouttable.h"
#include "schematic/pictures.h"
#include "ui/picturecontrol.h"
#include "ui/schematicqt.h"

#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {
namespace {

// The system colours a run is painted with.
struct Scheme {
    const char *name;
    QColor face;
    QColor highlight;
    QColor shadow;
};

// The classic scheme, whose face is the window's silver, and one whose face
// and bevel colours differ from silver and from each other, so that a block's
// background is told apart from the window's.
const Scheme kSchemes[] = {
    {"SilverFace", QColor(192, 192, 192), QColor(255, 255, 255), QColor(128, 128, 128)},
    {"TintedFace", QColor(200, 220, 240), QColor(250, 251, 252), QColor(90, 100, 110)},
};

void PrintTo(const Scheme &scheme, std::ostream *out) { *out << scheme.name; }

using testsupport::kWindowSilver;
using testsupport::qText;
using testsupport::Slot;
using testsupport::slotOf;
const std::map<std::string_view, QRect> &kBlocks = testsupport::blockRects();

// The normal run: which picture of m, m1, circle, arow_l and arow_r shows
// after each event.
using Shown = std::array<Picture, kIndicators.size()>;
// The cycle's handlers, as the window's events and timers call them.
using Handler = void (ExchangeCycle::*)();
struct Step {
    const char *after;
    Handler handler; // none for the creation event, run as the window is built
    Shown shown;
};
using P = Picture;
const Shown kAllBlack{P::m_black, P::m1_black, P::black_circle, P::arow_black_l, P::arow_black_r};
const Shown kGreenHalf{P::m_green, P::m1_green_green, P::green_circle, P::arow_green_l, P::arow_green_r};
const Step kNormalRun[] = {
    {"the creation event", nullptr, kAllBlack},
    {"Start", &ExchangeCycle::Button1Click,
     {P::m_black, P::m1_black, P::green_circle, P::arow_green_l, P::arow_black_r}},
    {"the start delay", &ExchangeCycle::Timer1Timer,
     {P::m_green, P::m1_green_green, P::green_circle, P::arow_green_l, P::arow_black_r}},
    {"the green half", &ExchangeCycle::Timer2Timer, kGreenHalf},
    {"the red half", &ExchangeCycle::Timer3Timer,
     {P::m_green, P::m1_green_red, P::red_circle, P::arow_green_l, P::arow_red_r}},
    {"the green half again", &ExchangeCycle::Timer2Timer, kGreenHalf},
    {"Stop", &ExchangeCycle::Button2Click, kAllBlack},
};

const PixelBuffer &pictureImage(Picture picture)
{
    static const std::map<Picture, PixelBuffer> images = [] {
        std::map<Picture, PixelBuffer> made;
        for (std::size_t i = 0; i < kPictureCount; ++i)
            made.emplace(static_cast<Picture>(i), drawPicture(static_cast<Picture>(i)));
        return made;
    }();
    return images.at(picture);
}

Picture shownPicture(const Shown &shown, Indicator indicator)
{
    return shown[static_cast<std::size_t>(indicator)];
}

std::string where(QPoint at) { return "(" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")"; }

// Colours compared as text, so that a failure names them.
std::string rgb(QRgb colour)
{
    return "rgb(" + std::to_string(qRed(colour)) + ", " + std::to_string(qGreen(colour)) + ", "
        + std::to_string(qBlue(colour)) + ")";
}

class NormalRun : public FormTest, public ::testing::WithParamInterface<Scheme> {
protected:
    void SetUp() override
    {
        palette_.set({{QPalette::Button, GetParam().face},
                      {QPalette::Light, GetParam().highlight},
                      {QPalette::Dark, GetParam().shadow}});
        build(CountdownBackend::qtPrecise);
        // The cycle's countdowns never fall due: only the test steps the run.
        QtCountdowns &countdowns = qtCountdowns();
        countdowns.setPlatformStart(
            [&countdowns](int) { return countdowns.startPlatformTimer(std::numeric_limits<int>::max()); });
    }
    void TearDown() override
    {
        form.reset();
        palette_.restore();
    }

    // A block's own pixel: a raised one-pixel bevel, the shadow taking the
    // whole right column and bottom row.
    QRgb blockPixel(std::string_view block, QPoint at) const
    {
        const QRect bounds = kBlocks.at(block);
        const QPoint inside = at - bounds.topLeft();
        if (inside.x() == bounds.width() - 1 || inside.y() == bounds.height() - 1)
            return GetParam().shadow.rgb();
        if (inside.x() == 0 || inside.y() == 0)
            return GetParam().highlight.rgb();
        return GetParam().face.rgb();
    }

    // The block drawn over a slot's pixel, if any: every block but the one the
    // slot lies on is above it.
    static std::optional<std::string_view> coveringBlock(const Slot &slot, QPoint at)
    {
        for (const auto &[block, bounds] : kBlocks)
            if (block != slot.block && bounds.contains(at))
                return block;
        return std::nullopt;
    }

    // What the window shows at a pixel of an indicator's slot.
    QRgb expectedSlotPixel(Indicator indicator, Picture shown, QPoint at) const
    {
        const Slot &slot = slotOf(indicator);
        if (const auto block = coveringBlock(slot, at))
            return blockPixel(*block, at);
        const PixelBuffer &image = pictureImage(shown);
        const QPoint inside = at - slot.rect.topLeft();
        if (image.contains({inside.x(), inside.y()}))
            return image.pixel(inside.x(), inside.y());
        return slot.block ? blockPixel(*slot.block, at) : kWindowSilver;
    }

    // The client area as the screen shows it now: what the window last
    // painted, not a fresh rendering.
    QImage onScreen() const
    {
        const QRect area(form->client()->mapTo(form.get(), QPoint(0, 0)), form->client()->size());
        return form->screen()
            ->grabWindow(form->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Lets the event loop run until the screen shows what the window paints.
    bool repainted() const
    {
        return QTest::qWaitFor([this] { return onScreen() == paintedClient(); });
    }

    std::map<Indicator, std::optional<State>> states() const
    {
        std::map<Indicator, std::optional<State>> result;
        for (Indicator indicator : kIndicators)
            result[indicator] = form->cycle().indicators().state(indicator);
        return result;
    }

    testsupport::SystemPalette palette_;
};

// Where two images differ outside the given rectangles, reported briefly.
std::string differencesOutside(const QImage &before, const QImage &after, const std::vector<QRect> &allowed)
{
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QPoint at(x, y);
            if (before.pixel(at) == after.pixel(at))
                continue;
            if (std::any_of(allowed.begin(), allowed.end(), [at](const QRect &r) { return r.contains(at); }))
                continue;
            if (count++ == 0)
                first << " first at " << where(at);
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels changed" + first.str();
}

TEST_P(NormalRun, EverySlotShowsItsPictureUnderTheBlocksAndOnlyChangedSlotsRepaint)
{
    showActive();
    ASSERT_TRUE(repainted());
    QImage previous;
    auto previousStates = states();

    for (const Step &step : kNormalRun) {
        SCOPED_TRACE(std::string("after ") + step.after);
        if (step.handler) {
            form->session().run(step.handler);
            // Nothing is drawn while the handler runs: the screen still shows
            // the previous state until the loop is idle.
            ASSERT_TRUE(onScreen() == previous) << "drawn before the handler returned";
        }
        ASSERT_TRUE(repainted());
        const QImage client = paintedClient();

        for (std::size_t i = 0; i < kPictureCount; ++i) {
            const auto picture = static_cast<Picture>(i);
            const bool shown = shownPicture(step.shown, indicatorOf(picture)) == picture;
            const auto *control = form->findChild<PictureControl *>(qText(name(picture)));
            ASSERT_NE(control, nullptr) << name(picture);
            EXPECT_EQ(control->isShown(), shown) << name(picture);
        }

        for (Indicator indicator : kIndicators) {
            const Slot &slot = slotOf(indicator);
            SCOPED_TRACE(std::string(name(indicator)));
            const Picture shown = shownPicture(step.shown, indicator);
            int wrong = 0;
            std::string first;
            for (int y = slot.rect.top(); y <= slot.rect.bottom(); ++y)
                for (int x = slot.rect.left(); x <= slot.rect.right(); ++x) {
                    const QPoint at(x, y);
                    const QRgb expected = expectedSlotPixel(indicator, shown, at);
                    if (client.pixel(at) != expected && wrong++ == 0)
                        first = where(at) + ": " + rgb(client.pixel(at)) + " instead of " + rgb(expected);
                }
            EXPECT_EQ(wrong, 0) << "pixels unlike " << name(shown) << " in its slot, first at " << first;
        }

        // A step changes nothing outside the slots whose indicator it changed.
        const auto now = states();
        if (!previous.isNull()) {
            std::vector<QRect> changed;
            for (Indicator indicator : kIndicators)
                if (previousStates.at(indicator) != now.at(indicator))
                    changed.push_back(slotOf(indicator).rect);
            EXPECT_FALSE(changed.empty()) << "every step of the run changes some indicator";
            EXPECT_EQ(differencesOutside(previous, client, changed), "");
        }
        previous = client;
        previousStates = now;
    }
    EXPECT_TRUE(errors.empty());
}

// Pixels of a picture that its slot's edge decides: a block covers them, or
// they are the first ones shown against a block.
struct Landmark {
    const char *what;
    Indicator indicator;
    QPoint pixel;  // in the picture
    QPoint window; // where the slot puts it
    std::optional<Component> coveredBy;
};

const Landmark kLandmarks[] = {
    {"readiness arrow tip", Indicator::arow_l, {0, 5}, {424, 189}, Component::Panel2},
    {"readiness arrow head, column 1 top", Indicator::arow_l, {1, 4}, {425, 188}, std::nullopt},
    {"readiness arrow head, column 2 bottom", Indicator::arow_l, {2, 7}, {426, 191}, std::nullopt},
    {"readiness arrow head, column 3 top", Indicator::arow_l, {3, 2}, {427, 186}, std::nullopt},
    {"readiness arrow head, column 3 bottom", Indicator::arow_l, {3, 8}, {427, 192}, std::nullopt},
    {"readiness arrow wire at the OBJ block", Indicator::arow_l, {128, 5}, {552, 189}, Component::Panel4},
    {"control arrow tip", Indicator::arow_r, {128, 5}, {552, 141}, Component::Panel4},
    {"control arrow head, column 127 top", Indicator::arow_r, {127, 4}, {551, 140}, std::nullopt},
    {"control arrow head, column 126 bottom", Indicator::arow_r, {126, 7}, {550, 143}, std::nullopt},
    {"control arrow head, column 125 top", Indicator::arow_r, {125, 2}, {549, 138}, std::nullopt},
    {"control arrow head, column 125 bottom", Indicator::arow_r, {125, 8}, {549, 144}, std::nullopt},
    {"control arrow wire at the PPI block", Indicator::arow_r, {0, 5}, {424, 141}, Component::Panel2},
    {"counter link output wire tip", Indicator::m1, {0, 4}, {424, 252}, Component::Panel2},
    {"counter link output head behind the tip", Indicator::m1, {1, 4}, {425, 252}, std::nullopt},
    {"counter link gate wire tip", Indicator::m1, {1, 152}, {425, 400}, std::nullopt},
    {"counter link output wire free end", Indicator::m1, {1, 181}, {425, 429}, std::nullopt},
    {"data bus tip", Indicator::m, {0, 26}, {144, 90}, Component::panel1},
    {"data bus head behind the tip", Indicator::m, {1, 26}, {145, 90}, std::nullopt},
    {"control bus tip", Indicator::m, {1, 63}, {145, 127}, std::nullopt},
    {"address bus start", Indicator::m, {0, 135}, {144, 199}, Component::panel1},
};

// An arrow's visible head: window column, the picture column it shows, and
// how many ink pixels show there.
struct HeadColumn {
    Indicator indicator;
    int windowX;
    int pictureX;
    int ink;
};
const HeadColumn kHeadColumns[] = {
    {Indicator::arow_l, 424, 0, 0}, {Indicator::arow_l, 425, 1, 3}, {Indicator::arow_l, 426, 2, 5},
    {Indicator::arow_l, 427, 3, 7}, {Indicator::arow_l, 428, 4, 1}, {Indicator::arow_r, 548, 124, 1},
    {Indicator::arow_r, 549, 125, 7}, {Indicator::arow_r, 550, 126, 5}, {Indicator::arow_r, 551, 127, 3},
    {Indicator::arow_r, 552, 128, 0},
};

// The parts of a slot that its picture leaves free, in slot pixels, and how
// many of their pixels no block covers.
struct Margin {
    const char *what;
    Indicator indicator;
    QRect part;
    int uncovered;
};
const Margin kMargins[] = {
    {"lamp, last column", Indicator::circle, QRect(64, 0, 1, 57), 57},
    {"lamp, last row", Indicator::circle, QRect(0, 56, 64, 1), 64},
    {"counter link, last three columns", Indicator::m1, QRect(46, 0, 3, 185), 555},
    {"counter link, last row", Indicator::m1, QRect(0, 184, 46, 1), 45},
    {"bus, last column", Indicator::m, QRect(152, 0, 1, 497), 23},
};

TEST_P(NormalRun, SlotEdgesShowHeadsTipsAndBackgroundsInEveryState)
{
    showActive();
    for (const Step &step : kNormalRun) {
        SCOPED_TRACE(std::string("after ") + step.after);
        if (step.handler)
            form->session().run(step.handler);
        ASSERT_TRUE(repainted());
        const QImage client = paintedClient();

        for (const Landmark &landmark : kLandmarks) {
            SCOPED_TRACE(landmark.what);
            const Slot &slot = slotOf(landmark.indicator);
            const PixelBuffer &image = pictureImage(shownPicture(step.shown, landmark.indicator));
            ASSERT_EQ(slot.rect.topLeft() + landmark.pixel, landmark.window);
            const QRgb ink = image.pixel(landmark.pixel.x(), landmark.pixel.y());
            ASSERT_NE(ink, kSilver) << "an inked pixel of the picture";
            if (landmark.coveredBy) {
                const QRgb shows = client.pixel(landmark.window);
                EXPECT_EQ(rgb(shows), rgb(blockPixel(record(*landmark.coveredBy).name, landmark.window)));
                EXPECT_NE(rgb(shows), rgb(ink));
            } else {
                EXPECT_EQ(rgb(client.pixel(landmark.window)), rgb(ink));
            }
        }

        for (const HeadColumn &column : kHeadColumns) {
            SCOPED_TRACE("window column " + std::to_string(column.windowX));
            const Slot &slot = slotOf(column.indicator);
            const PixelBuffer &image = pictureImage(shownPicture(step.shown, column.indicator));
            ASSERT_EQ(slot.rect.left() + column.pictureX, column.windowX);
            int ink = 0;
            for (int y = slot.rect.top(); y <= slot.rect.bottom(); ++y) {
                const QRgb pixel = client.pixel(column.windowX, y);
                ink += pixel == image.pixel(column.pictureX, y - slot.rect.top()) && pixel != kSilver;
            }
            EXPECT_EQ(ink, column.ink);
        }

        for (const Margin &margin : kMargins) {
            SCOPED_TRACE(margin.what);
            const Slot &slot = slotOf(margin.indicator);
            const QRgb beneath = slot.block ? GetParam().face.rgb() : kWindowSilver;
            int showing = 0;
            for (int y = margin.part.top(); y <= margin.part.bottom(); ++y)
                for (int x = margin.part.left(); x <= margin.part.right(); ++x) {
                    const QPoint at = slot.rect.topLeft() + QPoint(x, y);
                    if (const auto block = coveringBlock(slot, at))
                        EXPECT_EQ(rgb(client.pixel(at)), rgb(blockPixel(*block, at))) << where(at);
                    else
                        showing += client.pixel(at) == beneath;
                }
            EXPECT_EQ(showing, margin.uncovered);
        }

        // Between the PPI and PT blocks the bus slot's free last column shows
        // the window, and the counter link slot's first column its picture.
        const QRect bus = slotOf(Indicator::m).rect;
        const QRect counterLink = slotOf(Indicator::m1).rect;
        const PixelBuffer &link = pictureImage(shownPicture(step.shown, Indicator::m1));
        const QRect ppi = kBlocks.at(record(Component::Panel2).name);
        const QRect pt = kBlocks.at(record(Component::Panel3).name);
        for (int y = ppi.bottom() + 1; y < pt.top(); ++y) {
            SCOPED_TRACE("window row " + std::to_string(y));
            EXPECT_EQ(rgb(client.pixel(bus.right(), y)), rgb(kWindowSilver));
            EXPECT_EQ(rgb(client.pixel(counterLink.left(), y)), rgb(link.pixel(0, y - counterLink.top())));
        }
    }
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Schemes, NormalRun, ::testing::ValuesIn(kSchemes),
                         [](const ::testing::TestParamInfo<Scheme> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace lab3
