// The thirteen pictures, checked pixel by pixel. Expected pixels are worked
// out here in other terms than the drawing code's tables (the ellipse rule,
// head heights, glyphs drawn as text art), so a slip in either shows up.
#include "schematic/pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {
namespace {

using ::testing::UnorderedElementsAreArray;

// ---------------------------------------------------------------------------
// Helpers

std::map<Rgb, int> colourCounts(const PixelBuffer &image)
{
    std::map<Rgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return counts;
}

struct PixelChange {
    Point at;
    Rgb from;
    Rgb to;
};

std::vector<PixelChange> changes(const PixelBuffer &from, const PixelBuffer &to)
{
    std::vector<PixelChange> result;
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x)
            if (from.pixel(x, y) != to.pixel(x, y))
                result.push_back({{x, y}, from.pixel(x, y), to.pixel(x, y)});
    return result;
}

std::string where(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

void expectPixel(const PixelBuffer &image, int x, int y, Rgb colour)
{
    EXPECT_EQ(image.pixel(x, y), colour) << "at " << where(x, y);
}

// A rectangle by its corner pixels, both included.
struct Area {
    int left;
    int top;
    int right;
    int bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Every pixel of the rectangle has the colour.
void expectArea(const PixelBuffer &image, const Area &area, Rgb colour)
{
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            expectPixel(image, x, y, colour);
}

// An arrowhead seen from outside: the tip column holds 1 pixel, the columns
// behind it 3, 5 and 7, all centred on the tip's row; the pixel just past
// the tip and the pixel just above and below each column are silver.
void expectArrowhead(const PixelBuffer &image, Point tip, int towardsTip, Rgb ink)
{
    constexpr std::array kColumnHeights{1, 3, 5, 7};
    SCOPED_TRACE("arrowhead with tip " + where(tip.x, tip.y));
    if (image.contains({tip.x + towardsTip, tip.y}))
        expectPixel(image, tip.x + towardsTip, tip.y, kSilver);
    int x = tip.x;
    for (int height : kColumnHeights) {
        const int top = tip.y - height / 2;
        const int bottom = tip.y + height / 2;
        expectArea(image, Area{x, top, x, bottom}, ink);
        expectPixel(image, x, top - 1, kSilver);
        expectPixel(image, x, bottom + 1, kSilver);
        x -= towardsTip;
    }
}
constexpr int kPointsLeft = -1;
constexpr int kPointsRight = 1;

// ---------------------------------------------------------------------------
// Counts of every colour in every picture

constexpr Rgb kFace = rgb(214, 211, 206);
constexpr Rgb kHighlight = rgb(255, 255, 255);
constexpr Rgb kShadow = rgb(132, 130, 132);

struct PictureCase {
    Picture picture;
    Size size;
    std::map<Rgb, int> counts;  // every colour the picture holds
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << name(c.picture);
}

const std::vector<PictureCase> kPictureCases{
    // Bus: ink 6,982 and lettering 602 make the 7,584 black of m_black.
    {Picture::m_black, {152, 497},
     {{kSilver, 62866}, {kBlack, 7584}, {kFace, 4678}, {kHighlight, 182}, {kShadow, 234}}},
    {Picture::m_green, {152, 497},
     {{kSilver, 62866}, {kGreen, 6982}, {kBlack, 602}, {kFace, 4678}, {kHighlight, 182}, {kShadow, 234}}},
    {Picture::m1_black, {46, 184}, {{kSilver, 8009}, {kBlack, 455}}},
    {Picture::m1_green_green, {46, 184}, {{kSilver, 8009}, {kGreen, 455}}},
    {Picture::m1_green_red, {46, 184}, {{kSilver, 8009}, {kRed, 273}, {kGreen, 182}}},
    {Picture::black_circle, {64, 56}, {{kSilver, 1773}, {kBlack, 1811}}},
    {Picture::green_circle, {64, 56}, {{kSilver, 1773}, {kGreen, 1811}}},
    {Picture::red_circle, {64, 56}, {{kSilver, 1773}, {kRed, 1811}}},
    {Picture::arow_black_l, {129, 11}, {{kSilver, 1278}, {kBlack, 141}}},
    {Picture::arow_green_l, {129, 11}, {{kSilver, 1278}, {kGreen, 141}}},
    {Picture::arow_black_r, {129, 11}, {{kSilver, 1278}, {kBlack, 141}}},
    {Picture::arow_green_r, {129, 11}, {{kSilver, 1278}, {kGreen, 141}}},
    {Picture::arow_red_r, {129, 11}, {{kSilver, 1278}, {kRed, 141}}},
};

class PictureCounts : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureCounts, HasItsSizeAndExactColourCounts)
{
    const PictureCase &c = GetParam();
    const PixelBuffer image = drawPicture(c.picture);
    EXPECT_EQ(image.size(), c.size);
    EXPECT_EQ(image.bytesPerLine(), 4 * c.size.width) << "rows unpadded, four bytes a pixel";
    EXPECT_EQ(colourCounts(image), c.counts);
}

INSTANTIATE_TEST_SUITE_P(AllThirteen, PictureCounts, ::testing::ValuesIn(kPictureCases),
                         [](const auto &info) { return std::string(name(info.param.picture)); });

// A change of state repaints exactly these pixels of one picture, each from
// one colour to another.
struct ChangeCase {
    const char *name;
    Picture from;
    Picture to;
    std::size_t count;
    Rgb fromColour;
    Rgb toColour;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

const ChangeCase kChangeCases[] = {
    // Bus: every ink pixel, the lettering stays black.
    {"BusGreenChangesExactlyTheInk", Picture::m_black, Picture::m_green, 6982, kBlack, kGreen},
    {"CounterLinkGreenChangesEveryInkPixel", Picture::m1_black, Picture::m1_green_green, 455, kBlack, kGreen},
    {"CounterLinkRedHalfChangesExactlyTheOutputWire", Picture::m1_green_green, Picture::m1_green_red, 273, kGreen,
     kRed},
};

class PictureChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PictureChange, ChangesExactlyThesePixels)
{
    const ChangeCase &c = GetParam();
    const auto diff = changes(drawPicture(c.from), drawPicture(c.to));
    EXPECT_EQ(diff.size(), c.count);
    for (const PixelChange &change : diff) {
        EXPECT_EQ(change.from, c.fromColour);
        EXPECT_EQ(change.to, c.toColour);
    }
}

INSTANTIATE_TEST_SUITE_P(States, PictureChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PictureTable, CoversEveryPictureOnce)
{
    std::vector<Picture> covered;
    for (const PictureCase &c : kPictureCases)
        covered.push_back(c.picture);
    std::vector<Picture> all;
    for (Indicator indicator : kIndicators)
        for (Picture picture : pictures(indicator))
            all.push_back(picture);
    EXPECT_THAT(covered, UnorderedElementsAreArray(all));
}

// The pictures of one indicator share their drawing: only the ink differs,
// so the silver pixels are the same in all of them.
TEST(Pictures, OfOneIndicatorShareTheirSilver)
{
    for (Indicator indicator : kIndicators) {
        const auto group = pictures(indicator);
        const PixelBuffer first = drawPicture(group.front());
        for (Picture picture : group.subspan(1)) {
            SCOPED_TRACE(std::string(name(picture)));
            for (const PixelChange &change : changes(first, drawPicture(picture))) {
                EXPECT_NE(change.from, kSilver) << "at " << where(change.at.x, change.at.y);
                EXPECT_NE(change.to, kSilver) << "at " << where(change.at.x, change.at.y);
            }
        }
    }
}

// Every role of the set in a colour of its own, none of them a schematic colour.
constexpr SchematicColours kOtherColours{
    .background = rgb(1, 2, 3),
    .black = rgb(4, 5, 6),
    .green = rgb(7, 8, 9),
    .red = rgb(10, 11, 12),
    .lettering = rgb(13, 14, 15),
    .boxFace = rgb(16, 17, 18),
    .boxHighlight = rgb(19, 20, 21),
    .boxShadow = rgb(22, 23, 24),
};

// Drawn in another set, each pixel takes that set's colour for the role its
// pixel has in the schematic's colours. Black is ink or lettering; lettering
// is what stays black in the green bus picture.
TEST(Pictures, TakeEveryColourFromTheSetPassedIn)
{
    const PixelBuffer greenBus = drawPicture(Picture::m_green);
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        SCOPED_TRACE(std::string(name(picture)));
        const bool isBus = indicatorOf(picture) == Indicator::m;
        const std::map<Rgb, Rgb> roles{
            {kSilver, kOtherColours.background}, {kGreen, kOtherColours.green},
            {kRed, kOtherColours.red},           {kFace, kOtherColours.boxFace},
            {kHighlight, kOtherColours.boxHighlight}, {kShadow, kOtherColours.boxShadow},
        };
        const PixelBuffer usual = drawPicture(picture);
        const PixelBuffer other = drawPicture(picture, kOtherColours);
        ASSERT_EQ(other.size(), usual.size());
        int wrong = 0;
        for (int y = 0; y < usual.height(); ++y)
            for (int x = 0; x < usual.width(); ++x) {
                Rgb expected = kOtherColours.black;
                if (usual.pixel(x, y) != kBlack)
                    expected = roles.at(usual.pixel(x, y));
                else if (isBus && greenBus.pixel(x, y) == kBlack)
                    expected = kOtherColours.lettering;
                wrong += other.pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// ---------------------------------------------------------------------------
// Object lamp

struct InkCase {
    Picture picture;
    Rgb ink;
};

void PrintTo(const InkCase &c, std::ostream *os)
{
    *os << name(c.picture);
}

std::string inkCaseName(const ::testing::TestParamInfo<InkCase> &info)
{
    return std::string(name(info.param.picture));
}

// ((x - 32) / 25.6)^2 + ((y - 29) / 22.6)^2 <= 1, in whole numbers (tenths).
bool insideLampEllipse(int x, int y)
{
    const long long dx10 = 10LL * (x - 32);
    const long long dy10 = 10LL * (y - 29);
    const long long a10 = 256;
    const long long b10 = 226;
    return dx10 * dx10 * b10 * b10 + dy10 * dy10 * a10 * a10 <= a10 * a10 * b10 * b10;
}

class Lamp : public ::testing::TestWithParam<InkCase> {};

TEST_P(Lamp, IsTheEllipse)
{
    const PixelBuffer image = drawPicture(GetParam().picture);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            expectPixel(image, x, y, insideLampEllipse(x, y) ? GetParam().ink : kSilver);
}

TEST_P(Lamp, IsWidestInItsMiddleRowsAndNarrowAtItsEnds)
{
    const PixelBuffer image = drawPicture(GetParam().picture);
    struct RowSpan {
        int row;
        int first;
        int last;
    };
    std::vector<RowSpan> spans{{7, 27, 37}, {51, 27, 37}};
    for (int row = 25; row <= 33; ++row)
        spans.push_back({row, 7, 57});
    for (const RowSpan &span : spans) {
        SCOPED_TRACE("row " + std::to_string(span.row));
        expectArea(image, Area{span.first, span.row, span.last, span.row}, GetParam().ink);
        expectPixel(image, span.first - 1, span.row, kSilver);
        expectPixel(image, span.last + 1, span.row, kSilver);
    }
    expectArea(image, Area{0, 0, 63, 6}, kSilver);
    expectArea(image, Area{0, 52, 63, 55}, kSilver);
}

INSTANTIATE_TEST_SUITE_P(AllColours, Lamp,
                         ::testing::Values(InkCase{Picture::black_circle, kBlack},
                                           InkCase{Picture::green_circle, kGreen},
                                           InkCase{Picture::red_circle, kRed}),
                         inkCaseName);

// ---------------------------------------------------------------------------
// Readiness and control arrows

struct ArrowCase {
    Picture picture;
    Rgb ink;
    Point tip;
    int towardsTip;
};

void PrintTo(const ArrowCase &c, std::ostream *os)
{
    *os << name(c.picture);
}

class Arrow : public ::testing::TestWithParam<ArrowCase> {};

// One wire on row 5 across the whole width; everything off it and off the
// head is silver (so rows 0, 1, 9 and 10 are).
TEST_P(Arrow, IsAWireOnRowFiveWithItsHead)
{
    const ArrowCase &c = GetParam();
    const PixelBuffer image = drawPicture(c.picture);
    expectArea(image, Area{0, 5, 128, 5}, c.ink);
    expectArrowhead(image, c.tip, c.towardsTip, c.ink);
    const Area head{std::min(c.tip.x, c.tip.x - 3 * c.towardsTip), 2,
                    std::max(c.tip.x, c.tip.x - 3 * c.towardsTip), 8};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (y != 5 && !head.contains(x, y))
                expectPixel(image, x, y, kSilver);
}

INSTANTIATE_TEST_SUITE_P(
    AllColours, Arrow,
    ::testing::Values(ArrowCase{Picture::arow_black_l, kBlack, {0, 5}, kPointsLeft},
                      ArrowCase{Picture::arow_green_l, kGreen, {0, 5}, kPointsLeft},
                      ArrowCase{Picture::arow_black_r, kBlack, {128, 5}, kPointsRight},
                      ArrowCase{Picture::arow_green_r, kGreen, {128, 5}, kPointsRight},
                      ArrowCase{Picture::arow_red_r, kRed, {128, 5}, kPointsRight}),
    [](const auto &info) { return std::string(name(info.param.picture)); });

// ---------------------------------------------------------------------------
// Counter link

// The two-colour picture shows which pixel belongs to which wire.
TEST(CounterLink, OutputWireIsRedAndGateWireGreen)
{
    const PixelBuffer image = drawPicture(Picture::m1_green_red);
    // Output wire: row 181 from column 1, up column 42, back along row 4.
    expectArea(image, Area{1, 181, 42, 181}, kRed);
    expectArea(image, Area{42, 4, 42, 181}, kRed);
    expectArea(image, Area{0, 4, 42, 4}, kRed);
    expectPixel(image, 0, 181, kSilver);
    expectPixel(image, 43, 100, kSilver);
    expectArrowhead(image, {0, 4}, kPointsLeft, kRed);
    // Gate wire inside it: row 25 from column 1, down column 22, back along row 152.
    expectArea(image, Area{1, 25, 22, 25}, kGreen);
    expectArea(image, Area{22, 25, 22, 152}, kGreen);
    expectArea(image, Area{1, 152, 22, 152}, kGreen);
    expectPixel(image, 0, 25, kSilver);
    expectPixel(image, 23, 100, kSilver);
    expectArrowhead(image, {1, 152}, kPointsLeft, kGreen);
}

TEST(CounterLink, SlotEdgesOfThePictureAreSilver)
{
    const PixelBuffer image = drawPicture(Picture::m1_black);
    expectArea(image, Area{0, 0, 45, 0}, kSilver);
    expectArea(image, Area{0, 183, 45, 183}, kSilver);
    expectArea(image, Area{43, 0, 45, 183}, kSilver);
}

// ---------------------------------------------------------------------------
// Bus picture

class BusPicture : public ::testing::Test {
protected:
    const PixelBuffer black = drawPicture(Picture::m_black);
    const PixelBuffer green = drawPicture(Picture::m_green);
};

TEST_F(BusPicture, MarginsAreSilver)
{
    for (const PixelBuffer *image : {&black, &green}) {
        expectArea(*image, Area{0, 0, 151, 13}, kSilver);
        expectArea(*image, Area{0, 490, 151, 496}, kSilver);
        expectArea(*image, Area{150, 0, 151, 496}, kSilver);
    }
    // The topmost non-silver pixels are the lettering "DB", the bottommost the lower box.
    EXPECT_EQ(black.pixel(67, 14), kBlack);
    EXPECT_EQ(green.pixel(67, 14), kBlack);
    expectArea(green, Area{43, 489, 71, 489}, kShadow);
}

TEST_F(BusPicture, JunctionDotsAreFiveWideSevenHighWithCutCorners)
{
    constexpr std::array kDots{Point{91, 26},  Point{127, 63},  Point{16, 135},
                               Point{107, 135}, Point{127, 85},  Point{107, 157},
                               Point{127, 323}, Point{107, 397}};
    for (Point c : kDots) {
        SCOPED_TRACE("dot " + where(c.x, c.y));
        expectArea(green, Area{c.x - 2, c.y - 2, c.x + 2, c.y + 2}, kGreen);
        expectArea(green, Area{c.x - 1, c.y - 3, c.x + 1, c.y + 3}, kGreen);
        for (int dx : {-2, 2})
            for (int dy : {-3, 3})
                expectPixel(green, c.x + dx, c.y + dy, kSilver);
        // Nothing of the dot reaches further out.
        for (int dx : {-3, 3})
            for (int dy : {-2, 2})
                expectPixel(green, c.x + dx, c.y + dy, kSilver);
    }
}

// Crossings are plain overlaps: where a dot would be, the corners stay silver.
TEST_F(BusPicture, CrossingsCarryNoDot)
{
    constexpr std::array kCrossings{
        Point{91, 63},  Point{91, 135},  Point{127, 135},  // buses over branches
        Point{127, 157},                                     // AB tap over the CB branch
        Point{91, 218}, Point{107, 218}, Point{127, 218},  // upper decoder output
        Point{107, 285}, Point{127, 285},                   // foot of the DB branch
    };
    for (Point c : kCrossings) {
        SCOPED_TRACE("crossing " + where(c.x, c.y));
        expectArea(green, Area{c.x - 1, c.y - 3, c.x + 1, c.y + 3}, kGreen);
        expectArea(green, Area{c.x - 3, c.y - 1, c.x + 3, c.y + 1}, kGreen);
        for (int dx : {-2, 2})
            for (int dy : {-2, 2})
                expectPixel(green, c.x + dx, c.y + dy, kSilver);
    }
}

// A branch turns into its foot with a square corner: nothing left of the
// branch, nothing below the foot, the outer corner pixel inked.
TEST_F(BusPicture, FeetAreSquareCorners)
{
    constexpr std::array kCorners{Point{91, 285}, Point{107, 419}, Point{127, 345},
                                  Point{16, 485}};  // the address feed into input "A7"
    for (Point c : kCorners) {
        SCOPED_TRACE("corner " + where(c.x, c.y));
        expectArea(green, Area{c.x - 1, c.y - 1, c.x + 3, c.y + 1}, kGreen);
        expectArea(green, Area{c.x - 2, c.y - 3, c.x - 2, c.y + 2}, kSilver);
        expectArea(green, Area{c.x - 2, c.y + 2, c.x + 3, c.y + 2}, kSilver);
    }
}

TEST_F(BusPicture, LeftEndsOfTheBuses)
{
    // Data bus: head with its tip in column 0.
    expectArrowhead(green, {0, 26}, kPointsLeft, kGreen);
    expectArea(green, Area{4, 25, 8, 27}, kGreen);
    // Control bus: tip in column 1, column 0 silver.
    expectArrowhead(green, {1, 63}, kPointsLeft, kGreen);
    expectArea(green, Area{0, 59, 0, 67}, kSilver);
    // Address bus: no head, square from column 0.
    expectArea(green, Area{0, 134, 3, 136}, kGreen);
    expectArea(green, Area{0, 133, 3, 133}, kSilver);
    expectArea(green, Area{0, 137, 3, 137}, kSilver);
}

TEST_F(BusPicture, HeadsAtThePinsEndInColumn149OrAtTheDecodersIn148)
{
    struct Tip {
        int column;
        int row;
    };
    constexpr std::array kTips{
        Tip{149, 26},  Tip{149, 63},  Tip{149, 85},  Tip{149, 135}, Tip{149, 157}, Tip{148, 218},
        Tip{149, 285}, Tip{149, 323}, Tip{149, 345}, Tip{149, 397}, Tip{149, 419}, Tip{148, 450},
    };
    for (const Tip &tip : kTips)
        expectArrowhead(green, {tip.column, tip.row}, kPointsRight, kGreen);
    // The decoder outputs start next to the box and stop three columns short of the edge.
    for (int row : {218, 450}) {
        expectArea(green, Area{72, row - 1, 144, row + 1}, kGreen);
        expectArea(green, Area{149, row - 3, 151, row + 3}, kSilver);
    }
}

struct DecoderBox {
    int top;
    int bottom;
    std::array<int, 6> inputRows;
};

constexpr std::array kBoxes{
    DecoderBox{169, 257, {175, 189, 204, 220, 236, 253}},
    DecoderBox{401, 489, {407, 421, 436, 452, 468, 485}},
};

TEST_F(BusPicture, DecoderBoxesAreLitLeftAndAtTheStartOfTheTop)
{
    for (const PixelBuffer *image : {&black, &green}) {
        for (const DecoderBox &box : kBoxes) {
            SCOPED_TRACE("box from row " + std::to_string(box.top));
            expectArea(*image, Area{43, box.top, 46, box.top}, kHighlight);
            expectArea(*image, Area{47, box.top, 70, box.top}, kFace);
            expectArea(*image, Area{43, box.top, 43, box.bottom - 1}, kHighlight);
            expectArea(*image, Area{71, box.top, 71, box.bottom}, kShadow);
            expectArea(*image, Area{43, box.bottom, 71, box.bottom}, kShadow);
            expectArea(*image, Area{44, box.top + 1, 70, box.top + 10}, kFace);
            // Nothing touches the box from outside.
            expectArea(*image, Area{42, box.top - 1, 72, box.top - 1}, kSilver);
            expectArea(*image, Area{42, box.bottom + 1, 72, box.bottom + 1}, kSilver);
        }
    }
}

TEST_F(BusPicture, DecoderInputsStopTwoColumnsShortOfTheBox)
{
    for (const DecoderBox &box : kBoxes) {
        for (int row : box.inputRows) {
            SCOPED_TRACE("input on row " + std::to_string(row));
            expectArrowhead(green, {40, row}, kPointsRight, kGreen);
            expectArea(green, Area{18, row - 1, 36, row + 1}, kGreen);
            expectArea(green, Area{41, row - 3, 42, row + 3}, kSilver);
        }
    }
}

// The lower decoder with its inputs and their names is the upper one moved
// down by 232 rows.
TEST_F(BusPicture, LowerDecoderRepeatsTheUpperOne)
{
    constexpr int kShift = 232;
    for (int y = 164; y <= 257; ++y)
        for (int x = 18; x <= 71; ++x)
            EXPECT_EQ(black.pixel(x, y), black.pixel(x, y + kShift)) << "at " << where(x, y);
}

// ---------------------------------------------------------------------------
// Lettering

// The glyphs as pictures: '#' inked, '.' blank; every row as wide as the ink box.
const std::map<char, std::array<std::string_view, 8>> kGlyphArt{
    {'A', {"...#...", "..#.#..", "..#.#..", "..#.#..", ".#...#.", ".#####.", "#.....#", "#.....#"}},
    {'B', {"#####.", "#....#", "#....#", "######", "#....#", "#....#", "#....#", "#####."}},
    {'C', {"..###.", ".#...#", "#.....", "#.....", "#.....", "#.....", ".#...#", "..###."}},
    {'D', {"####..", "#...#.", "#....#", "#....#", "#....#", "#....#", "#...#.", "####.."}},
    {'2', {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {".###.", "#...#", "....#", "..##.", "....#", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {".####", ".#...", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#...#", "#....", "####.", "#...#", "#...#", "#...#", ".###."}},
    {'7', {"#####", "...#.", "...#.", "..#..", "..#..", ".#...", ".#...", ".#..."}},
};

// The word's rows as text art, glyphs joined by one blank column.
std::vector<std::string> wordArt(std::string_view word)
{
    std::vector<std::string> rows(8);
    for (std::size_t i = 0; i < word.size(); ++i)
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r] += (i == 0 ? "" : ".") + std::string(kGlyphArt.at(word[i])[r]);
    return rows;
}

struct WordCase {
    std::string_view text;
    Point at;
    Rgb ground;  // what surrounds the word
};

std::vector<WordCase> wordCases()
{
    std::vector<WordCase> cases{
        {"DB", {67, 14}, kSilver},
        {"CB", {66, 51}, kSilver},
        {"AB", {66, 123}, kSilver},
        {"DC", {51, 180}, kFace},
        {"DC", {51, 412}, kFace},
    };
    constexpr std::array<std::string_view, 6> kInputs{"A2", "A3", "A4", "A5", "A6", "A7"};
    constexpr std::array kUpperTops{164, 179, 193, 210, 226, 242};
    constexpr std::array kLowerTops{396, 411, 425, 442, 458, 474};
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        cases.push_back({kInputs[i], {21, kUpperTops[i]}, kSilver});
        cases.push_back({kInputs[i], {21, kLowerTops[i]}, kSilver});
    }
    return cases;
}

// Each word, with a one-pixel frame of its ground around it, in both pictures.
TEST_F(BusPicture, WordsFollowTheGlyphTable)
{
    for (const WordCase &word : wordCases()) {
        SCOPED_TRACE(std::string(word.text) + " at " + where(word.at.x, word.at.y));
        const std::vector<std::string> art = wordArt(word.text);
        const int width = static_cast<int>(art.front().size());
        for (const PixelBuffer *image : {&black, &green}) {
            for (int dy = -1; dy <= 8; ++dy) {
                for (int dx = -1; dx <= width; ++dx) {
                    const bool inked = dy >= 0 && dy < 8 && dx >= 0 && dx < width
                                       && art[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)] == '#';
                    expectPixel(*image, word.at.x + dx, word.at.y + dy, inked ? kBlack : word.ground);
                }
            }
        }
    }
}

// Bus names stand above their buses with three silver rows before the wire.
TEST_F(BusPicture, BusNamesStandThreeRowsAboveTheirWires)
{
    struct NameAbove {
        int wordTop;
        int wireCentre;
    };
    for (const NameAbove &n : {NameAbove{14, 26}, NameAbove{51, 63}, NameAbove{123, 135}}) {
        const int wordBottom = n.wordTop + 7;
        const int wireTop = n.wireCentre - 1;
        expectArea(green, Area{64, wordBottom + 1, 82, wordBottom + 3}, kSilver);
        expectArea(green, Area{64, wireTop, 82, wireTop}, kGreen);
    }
}

} // namespace
} // namespace lab3
