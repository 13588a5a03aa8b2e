#include "sim/lineview.h"

#include <algorithm>

namespace lab3 {

namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

} // namespace

// The offset itself, or the start of the character it falls inside.
std::size_t LineView::characterStart(std::size_t offset) const
{
    while (offset > 0 && offset < text_.size()
           && (static_cast<unsigned char>(text_[offset]) & kContinuationMask) == kContinuation)
        --offset;
    return offset;
}

void LineView::show(std::string text, std::size_t caret)
{
    // Swapped, not assigned: assigning a short text keeps a long one's buffer.
    text_.swap(text);
    centreOn(caret);
}

void LineView::centreOn(std::size_t caret)
{
    caret = characterStart(std::min(caret, text_.size()));
    if (!isLong(text_)) {
        start_ = 0;
        end_ = text_.size();
        return;
    }
    start_ = characterStart(caret > kReach ? caret - kReach : 0);
    end_ = characterStart(std::min(text_.size(), caret + kReach));
}

void LineView::windowEdited(std::string_view window)
{
    text_.replace(start_, end_ - start_, window);
    end_ = start_ + window.size();
}

bool LineView::nearHiddenPart(std::size_t caret) const
{
    const std::size_t shown = end_ - start_;
    return (start_ > 0 && caret < kEdge) || (end_ < text_.size() && shown - std::min(caret, shown) < kEdge);
}

} // namespace lab3
