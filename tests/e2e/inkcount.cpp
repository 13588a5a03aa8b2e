// Helper of the Wayland test (run_wayland.sh), which has only a screenshot:
//   inkcount expected        the red pixels a red half shows in the window
//   inkcount count FILE.png  the pixels of the picture that are exactly red
#include "schematic.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using lab3::State;
using lab3::kIndicators;

// m, m1, circle, arow_l, arow_r during a red half.
constexpr lab3::e2e::Shown kRedHalf{State::green, State::green_red, State::red, State::green, State::red};
constexpr QRgb kRed = qRgb(255, 0, 0);

int expectedRed()
{
    int red = 0;
    for (std::size_t i = 0; i < kIndicators.size(); ++i)
        red += lab3::e2e::expectedInk(kIndicators[i], kRedHalf[i]).red;
    return red;
}

long countRed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    long red = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        red += std::count(line, line + rgb.width(), kRed);
    }
    return red;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "expected") == 0) {
        std::printf("%d\n", expectedRed());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "count") == 0) {
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull()) {
            std::fprintf(stderr, "inkcount: cannot read %s\n", argv[2]);
            return 1;
        }
        std::printf("%ld\n", countRed(image));
        return 0;
    }
    std::fprintf(stderr, "usage: inkcount expected | count FILE.png\n");
    return 2;
}
