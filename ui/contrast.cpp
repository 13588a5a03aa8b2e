/*
 * Converts sRGB channels to relative luminance, and divides the lighter colour's luminance plus
 * 0.05 by the darker one's.
 */
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace lab3 {
namespace {

double linear(double channel)
{
    // Undoes the sRGB curve: channels up to 0.04045 scale linearly, and higher ones follow the 2.4
    // power.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace lab3
