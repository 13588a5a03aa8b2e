#pragma once

#include <cstddef>
#include <string>

namespace lab3 {

// A text on its way from the page into the module. Handing a JavaScript
// string to the module as a std::string argument encodes it one character
// at a time, which takes seconds for megabytes; instead the page asks for
// room, encodes the text straight into the module's memory there
// (TextEncoder.encodeInto) and the module takes the bytes as they are: no
// copy on either side.
class TextInbox {
public:
    // Room beyond a text taken, as the desktop's selection reader leaves:
    // keys typed into a long text later go in without moving megabytes to a
    // fresh block.
    static constexpr std::size_t kRoomToEdit = 64 * 1024;

    // Room for `bytes` bytes, keeping what was written into the room so far
    // (the page asks again when its guess was short); valid until the next
    // call. The page writes UTF-8, which TextEncoder always gives.
    char *room(std::size_t bytes);
    // The first `bytes` written, with room to edit; the inbox is empty again.
    std::string take(std::size_t bytes);

private:
    std::string text_;
};

} // namespace lab3
