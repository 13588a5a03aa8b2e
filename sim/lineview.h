#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lab3 {

// A one-line text too long for a text box to lay out on every change and
// paint. The box holds only a window of it around the caret; the whole text
// is kept here, and an edit inside the window changes the whole text in
// place. Offsets are UTF-8 bytes; the window's ends fall between characters.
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

    // Takes a whole text and shows it around `caret`, an offset in it; a
    // short text is shown whole.
    void show(std::string text, std::size_t caret);
    // Moves the window so that it centres on `caret`.
    void centreOn(std::size_t caret);

    const std::string &text() const { return text_; }
    std::string_view window() const { return std::string_view(text_).substr(start_, end_ - start_); }
    std::size_t windowStart() const { return start_; }
    // Whether part of the text is hidden before or after the window.
    bool windowed() const { return start_ > 0 || end_ < text_.size(); }

    // The window's text after an edit inside it; the hidden parts stay.
    void windowEdited(std::string_view window);
    // Whether a caret `caret` bytes into the window is near a hidden part.
    bool nearHiddenPart(std::size_t caret) const;

private:
    std::size_t characterStart(std::size_t offset) const;

    std::string text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

} // namespace lab3
