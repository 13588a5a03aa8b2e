// Colour science for judging the schematic's inks: simulated colour vision
// deficiencies (Machado, Oliveira and Fernandes 2009, severity 1, applied in
// linear RGB), CIELAB under D65 and the CIEDE2000 colour difference.
#pragma once

#include <QRgb>

#include <array>

namespace lab3::colourvision {

enum class Vision { normal, protan, deutan, tritan };
inline constexpr std::array kVisions{Vision::normal, Vision::protan, Vision::deutan, Vision::tritan};
const char *name(Vision vision);

struct Lab {
    double L, a, b;
};

using LinearRgb = std::array<double, 3>;

LinearRgb toLinear(QRgb colour);
// The colour as seen with that vision, still in linear RGB, clamped to 0..1.
LinearRgb simulate(QRgb colour, Vision vision);
Lab toLab(const LinearRgb &rgb);
double deltaE2000(const Lab &first, const Lab &second);

// Relative luminance and the contrast ratio (L1 + 0.05) / (L2 + 0.05).
double luminance(QRgb colour);
double contrast(QRgb first, QRgb second);

// ΔE2000 between two colours as seen with one vision.
double seenDifference(QRgb first, QRgb second, Vision vision);

} // namespace lab3::colourvision
