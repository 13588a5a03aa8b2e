// The colour-safe palette: the two halves of the cycle stay apart for
// protan, deutan and tritan vision, judged on the rendered window; and only
// the green and the red of the pictures change.
#include "colourvision.h"

#include "ui/lab3form.h"
#include "schematic/colours.h"
#include "schematic/pictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace lab3 {
namespace {

using colourvision::Vision;

// Goals: the halves' inks differ by at least this ΔE2000 for every vision,
// and in lightness by at least this contrast ratio.
constexpr double kLeastDifference = 30;
constexpr double kLeastContrast = 1.5;

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data.
struct SharmaPair {
    colourvision::Lab first, second;
    double deltaE;
};
const SharmaPair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourDifference, MatchesThePublishedCiede2000Pairs)
{
    for (const SharmaPair &pair : kSharmaPairs) {
        EXPECT_NEAR(colourvision::deltaE2000(pair.first, pair.second), pair.deltaE, 5e-5);
        EXPECT_NEAR(colourvision::deltaE2000(pair.second, pair.first), pair.deltaE, 5e-5);
    }
}

// Window pixels on an ink, with the slots at their places in the window.
constexpr QPoint kLampCentre{552 + 40 + 32, 56 + 64 + 29};
constexpr QPoint kControlWire{424 + 60, 136 + 5};
constexpr QPoint kOutputWire{424 + 42, 248 + 100};
constexpr QPoint kGateWire{424 + 22, 248 + 100};

// The cycle's own handlers walk it into the green half and then into the red
// half that follows; the grab shows the window after each.
QImage renderedHalf(TLab3Form &form, bool red)
{
    FormSession &session = form.session();
    if (red) {
        session.run(&ExchangeCycle::Timer3Timer);
    } else {
        session.run(&ExchangeCycle::Button1Click);
        session.run(&ExchangeCycle::Timer1Timer);
        session.run(&ExchangeCycle::Timer2Timer);
    }
    return form.client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The two inks of one indicator, as rendered: its green-half colour and its
// red-half colour.
struct HalfInks {
    const char *indicator;
    QRgb green;
    QRgb red;
};

std::vector<HalfInks> renderedInks(const SchematicColours &colours)
{
    TLab3Form form(nullptr, colours);
    const QImage green = renderedHalf(form, false);
    const QImage red = renderedHalf(form, true);
    return {
        {"object lamp", green.pixel(kLampCentre), red.pixel(kLampCentre)},
        {"control arrow", green.pixel(kControlWire), red.pixel(kControlWire)},
        {"counter link (gate and output wire)", red.pixel(kGateWire), red.pixel(kOutputWire)},
    };
}

class SafePalette : public ::testing::TestWithParam<Vision> {};

TEST_P(SafePalette, HalvesStayApart)
{
    const Vision vision = GetParam();
    for (const HalfInks &inks : renderedInks(kColourSafeColours)) {
        SCOPED_TRACE(inks.indicator);
        EXPECT_NE(inks.green, kSilver);
        EXPECT_NE(inks.red, kSilver);
        const double difference = colourvision::seenDifference(inks.green, inks.red, vision);
        const double contrast = colourvision::contrast(inks.green, inks.red);
        std::printf("%-36s %-6s ΔE2000 %5.1f, luminance contrast %.2f:1\n", inks.indicator,
                    colourvision::name(vision), difference, contrast);
        EXPECT_GE(difference, kLeastDifference);
        EXPECT_GE(contrast, kLeastContrast);
    }
}

INSTANTIATE_TEST_SUITE_P(Visions, SafePalette, ::testing::ValuesIn(colourvision::kVisions),
                         [](const auto &info) { return std::string(colourvision::name(info.param)); });

// Each picture in the safe inks is the standard one with its green and its
// red replaced, pixel for pixel: same geometry, same black, silver and boxes.
TEST(SafePalettePictures, OnlyGreenAndRedAreReplaced)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        SCOPED_TRACE(std::string(name(picture)));
        const PixelBuffer standard = drawPicture(picture);
        const PixelBuffer safe = drawPicture(picture, kColourSafeColours);
        ASSERT_EQ(safe.width(), standard.width());
        ASSERT_EQ(safe.height(), standard.height());
        int differing = 0;
        for (int y = 0; y < standard.height(); ++y)
            for (int x = 0; x < standard.width(); ++x) {
                const Rgb was = standard.pixel(x, y);
                const Rgb expected = was == kGreen ? kColourSafeColours.green
                    : was == kRed                  ? kColourSafeColours.red
                                                   : was;
                differing += safe.pixel(x, y) != expected;
            }
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
} // namespace lab3
