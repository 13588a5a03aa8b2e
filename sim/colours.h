#pragma once

#include <cstdint>

namespace lab3 {

// The schematic's colours, which its indicator states are named after. The
// window's pictures and the timing diagram both take them from here.
struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr Rgb kSilverRgb{192, 192, 192};
inline constexpr Rgb kBlackRgb{0, 0, 0};
inline constexpr Rgb kGreenRgb{0, 128, 0};
inline constexpr Rgb kRedRgb{255, 0, 0};

} // namespace lab3
