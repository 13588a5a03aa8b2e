/*
 * Converts 8-bit sRGB colours to linear RGB and can pass them through one of three 3×3 matrices
 * simulating a colour vision deficiency, clamped to 0..1. It then goes through XYZ to CIELAB,
 * normalised by kWhite, and measures CIEDE2000 differences. seenDifference chains simulate, toLab
 * and deltaE2000 for both colours under the same vision. luminance reuses the Y row of kToXyz, and
 * contrast builds its ratio from it.
 */
#include "colourvision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lab3::colourvision {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
constexpr Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                          {0.280085, 0.672501, 0.047413},
                          {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

// Linear sRGB to XYZ, and the D65 white.
constexpr Matrix kToXyz{{{0.4124564, 0.3575761, 0.1804375},
                         {0.2126729, 0.7151522, 0.0721750},
                         {0.0193339, 0.1191920, 0.9503041}}};
// toLab divides XYZ by this white, so white (255,255,255) lands at L ≈ 100 with a and b near 0.
constexpr std::array kWhite{0.95047, 1.0, 1.08883};

// Each output component is one matrix row dotted with v.
LinearRgb times(const Matrix &m, const LinearRgb &v)
{
    LinearRgb out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

double linear(int channel)
{
    const double c = channel / 255.0;
    // This is the sRGB decoding curve: linear below 0.04045, power 2.4 above. For example, 128
    // gives 0.502 and becomes about 0.216; 255 gives exactly 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Returns degrees in [0, 360). Both-zero gives 0, and a negative atan2 result such as -90 becomes
// 270.
double hue(double b, double a)
{
    if (a == 0 && b == 0)
        return 0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

} // namespace

const char *name(Vision vision)
{
    switch (vision) {
    case Vision::normal:
        return "normal";
    case Vision::protan:
        return "protan";
    case Vision::deutan:
        return "deutan";
    case Vision::tritan:
        return "tritan";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

LinearRgb toLinear(QRgb colour) { return {linear(qRed(colour)), linear(qGreen(colour)), linear(qBlue(colour))}; }

LinearRgb simulate(QRgb colour, Vision vision)
{
    const LinearRgb rgb = toLinear(colour);
    LinearRgb seen = rgb;
    switch (vision) {
    case Vision::normal:
        break;
    case Vision::protan:
        seen = times(kProtan, rgb);
        break;
    case Vision::deutan:
        seen = times(kDeutan, rgb);
        break;
    case Vision::tritan:
        seen = times(kTritan, rgb);
        break;
    }
    // The matrices can leave the 0..1 range; kProtan's first row on pure blue gives -0.204868,
    // which becomes 0.
    for (double &c : seen)
        c = std::clamp(c, 0.0, 1.0);
    return seen;
}

Lab toLab(const LinearRgb &rgb)
{
    const LinearRgb xyz = times(kToXyz, rgb);
    // The two branches meet at t = 216/24389, where the cube root is 6/29 and (8 + 16)/116 is also
    // 6/29. The same holds for fx, fy and fz.
    const auto f = [](double t) {
        constexpr double kEpsilon = 216.0 / 24389.0;
        constexpr double kKappa = 24389.0 / 27.0;
        return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
    };
    const double fx = f(xyz[0] / kWhite[0]);
    const double fy = f(xyz[1] / kWhite[1]);
    const double fz = f(xyz[2] / kWhite[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula" (2005).
double deltaE2000(const Lab &first, const Lab &second)
{
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // G widens a* most for low mean chroma: chroma 0 gives g = 0.5, while large chroma drives g
    // towards 0.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    const double h1 = hue(first.b, a1);
    const double h2 = hue(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    // Hue difference counts only when both chromas are non-zero, wrapped into (-180, 180]: h1 =
    // 350 and h2 = 10 give -340, then 20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));

    const double lMean = (first.L + second.L) / 2;
    const double cMean = (c1p + c2p) / 2;
    // With a zero chroma the mean stays the plain sum. Otherwise the mean is taken the short way
    // round: 350 and 10 differ by 340 and sum to 360, giving (360 - 360)/2 = 0.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2;
        else
            hMean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean))
        + 0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    // dTheta peaks at 30 when hMean is 275 and feeds rT, the chroma-hue cross term in the final
    // sum.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMean, 7);
    const double rC = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sC = 1 + 0.045 * cMean;
    const double sH = 1 + 0.015 * cMean * t;
    const double rT = -std::sin(radians(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2)
                     + rT * (dC / sC) * (dH / sH));
}

double luminance(QRgb colour)
{
    const LinearRgb rgb = toLinear(colour);
    // White gives 0.2126729 + 0.7151522 + 0.0721750 ≈ 1, and black gives 0.
    return kToXyz[1][0] * rgb[0] + kToXyz[1][1] * rgb[1] + kToXyz[1][2] * rgb[2];
}

double contrast(QRgb first, QRgb second)
{
    const double l1 = luminance(first);
    const double l2 = luminance(second);
    // The larger luminance always goes on top, so argument order does not matter: white on black
    // gives 1.05/0.05 = 21.
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

double seenDifference(QRgb first, QRgb second, Vision vision)
{
    return deltaE2000(toLab(simulate(first, vision)), toLab(simulate(second, vision)));
}

} // namespace lab3::colourvision
