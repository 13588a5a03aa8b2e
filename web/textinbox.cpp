#include "web/textinbox.h"

#include <algorithm>
#include <utility>

namespace lab3 {

char *TextInbox::room(std::size_t bytes)
{
    text_.reserve(bytes + kRoomToEdit);
    text_.resize(bytes);
    return text_.data();
}

std::string TextInbox::take(std::size_t bytes)
{
    text_.resize(std::min(bytes, text_.size()));
    // Room asked for by a text of many multi-byte characters is three bytes
    // a character: the text keeps only what it needs, at one copy.
    if (text_.capacity() / 2 > text_.size() + kRoomToEdit) {
        std::string kept;
        kept.reserve(text_.size() + kRoomToEdit);
        kept.append(text_);
        text_ = std::string();
        return kept;
    }
    return std::exchange(text_, std::string());
}

} // namespace lab3
