#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lab3 {

// How the window is shown: both are choices of the user, the defaults give
// the window as designed.
struct DisplayOptions {
    enum class Palette { standard, safe };

    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;

    int zoom = kMinZoom;
    Palette palette = Palette::standard;
};

// Reads `--zoom N` (1 to 4) and `--palette default|safe`, also written as
// `--zoom=N` and `--palette=safe`, from the arguments after the program's
// name. Every other argument is ignored.
// A bad value gives one line of explanation instead of options.
std::variant<DisplayOptions, std::string> parseDisplayOptions(std::span<const std::string_view> arguments);

} // namespace lab3
