#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lab3 {

// A one-line text too long for a text box to lay out on every change and
// paint. The box holds only a window of it around the caret. The text itself
// is kept elsewhere (the field owns it) and edited there in place; the view
// keeps only the window's bounds. Offsets are UTF-8 bytes; the window's ends
// fall between characters.
class LineView {
public:
    // Above this many bytes a text is shown through a window. Far above any
    // number's length, so no text that could read as a number is windowed.
    static constexpr std::size_t kLongText = 4096;
    // Bytes shown on either side of the caret: the window stays well below
    // kLongText, so a windowed text is always longer than its window.
    static constexpr std::size_t kReach = 1024;
    // A caret this near a hidden part slides the window, so that keys at the
    // window's edge still reach the text beyond it.
    static constexpr std::size_t kEdge = 128;

    static bool isLong(std::string_view text) { return text.size() > kLongText; }

    // A view of `text`, which must outlive it.
    explicit LineView(const std::string &text) : text_(text) {}

    // Shows the text around `caret`, an offset in it; a short text is shown
    // whole. Called after every change of the text not made in the window.
    void centreOn(std::size_t caret);

    std::string_view window() const;
    std::size_t windowStart() const { return start_; }
    std::size_t windowLength() const { return end_ - start_; }
    // Whether part of the text is hidden before or after the window.
    bool windowed() const { return windowed_; }

    // The window's new length after an edit made inside it; the hidden parts
    // around it stay as they were.
    void windowEdited(std::size_t length) { end_ = start_ + length; }
    // Whether a caret `caret` bytes into the window is near a hidden part.
    bool nearHiddenPart(std::size_t caret) const;

private:
    std::size_t characterStart(std::size_t offset) const;

    const std::string &text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool windowed_ = false;
};

} // namespace lab3
