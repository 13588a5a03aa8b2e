// Helper of the Wayland test (run_wayland.sh), which has only a screenshot,
// and of the browser's tests, which share the expected ink as JSON:
//   inkcount expected                the red pixels a red half shows in the window
//   inkcount count FILE.png RRGGBB   the pixels of the picture of exactly that colour
//   inkcount json                    each slot's visible ink in each state, and the red half
#include "schematic.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using lab3::State;
using lab3::kIndicators;

// m, m1, circle, arow_l, arow_r during a red half.
using lab3::testsupport::kRedHalf;

int expectedRed()
{
    int red = 0;
    for (std::size_t i = 0; i < kIndicators.size(); ++i)
        red += lab3::e2e::expectedInk(kIndicators[i], kRedHalf[i]).red;
    return red;
}

void printJson()
{
    constexpr std::array kStates{State::black, State::green, State::red, State::green_green, State::green_red};
    std::printf("{\n  \"redHalf\": {");
    for (std::size_t i = 0; i < kIndicators.size(); ++i)
        std::printf("%s\"%s\": \"%s\"", i ? ", " : "", std::string(lab3::name(kIndicators[i])).c_str(),
                    std::string(lab3::name(kRedHalf[i])).c_str());
    std::printf("},\n  \"ink\": {\n");
    for (std::size_t i = 0; i < kIndicators.size(); ++i) {
        std::printf("    \"%s\": {", std::string(lab3::name(kIndicators[i])).c_str());
        const char *separator = "";
        for (const State state : kStates) {
            if (!lab3::pictureOf(kIndicators[i], state))
                continue;
            const lab3::e2e::InkCounts ink = lab3::e2e::expectedInk(kIndicators[i], state);
            std::printf("%s\"%s\": {\"black\": %d, \"green\": %d, \"red\": %d}", separator,
                        std::string(lab3::name(state)).c_str(), ink.black, ink.green, ink.red);
            separator = ", ";
        }
        std::printf("}%s\n", i + 1 < kIndicators.size() ? "," : "");
    }
    std::printf("  }\n}\n");
}

long countColour(const QImage &image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    long count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        count += std::count(line, line + rgb.width(), colour);
    }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "expected") == 0) {
        std::printf("%d\n", expectedRed());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "json") == 0) {
        printJson();
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "count") == 0) {
        const QImage image(QString::fromLocal8Bit(argv[2]));
        bool isHex = false;
        const QRgb colour = qRgb(0, 0, 0) | QString::fromLocal8Bit(argv[3]).toUInt(&isHex, 16);
        if (image.isNull() || !isHex) {
            std::fprintf(stderr, "inkcount: cannot read %s, or %s is not RRGGBB\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("%ld\n", countColour(image, colour));
        return 0;
    }
    std::fprintf(stderr, "usage: inkcount expected | count FILE.png RRGGBB | json\n");
    return 2;
}
