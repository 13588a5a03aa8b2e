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

void LineView::centreOn(std::size_t caret)
{
    caret = characterStart(std::min(caret, text_.size()));
    windowed_ = isLong(text_);
    if (!windowed_) {
        start_ = 0;
        end_ = text_.size();
        return;
    }
    start_ = characterStart(caret > kReach ? caret - kReach : 0);
    end_ = characterStart(std::min(text_.size(), caret + kReach));
}

std::string_view LineView::window() const
{
    // Bounded by the text as it is now: a text replaced from outside may be
    // shorter until the view is centred on it again.
    const std::size_t start = std::min(start_, text_.size());
    return std::string_view(text_).substr(start, std::min(end_, text_.size()) - start);
}

bool LineView::nearHiddenPart(std::size_t caret) const
{
    const std::size_t shown = end_ - start_;
    return (start_ > 0 && caret < kEdge) || (end_ < text_.size() && shown - std::min(caret, shown) < kEdge);
}

} // namespace lab3
