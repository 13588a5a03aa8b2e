#pragma once

#include <QColor>

namespace lab3 {

// Contrast of two colours as the web's accessibility guidelines define it:
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances, 1 to 21.
double luminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast at which ordinary text counts as readable.
inline constexpr double kReadableContrast = 4.5;

} // namespace lab3
