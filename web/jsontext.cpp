/*
 * Builds JSON text by appending to one string, with first_ telling whether the next item opens its
 * object or array. item writes the separating comma, open and close write the brackets, and key
 * marks its value as starting fresh so no comma follows the colon.
 */
#include "web/jsontext.h"

namespace lab3 {

void JsonText::item()
{
    if (!first_)
        text_ += ',';
    first_ = false;
}

void JsonText::open(char bracket)
{
    item();
    text_ += bracket;
    first_ = true;
}

void JsonText::close(char bracket)
{
    text_ += bracket;
    // A closed object or array is itself an item, so whatever follows it gets a comma.
    first_ = false;
}

JsonText &JsonText::beginObject()
{
    open('{');
    return *this;
}

JsonText &JsonText::endObject()
{
    close('}');
    return *this;
}

JsonText &JsonText::beginArray()
{
    open('[');
    return *this;
}

JsonText &JsonText::endArray()
{
    close(']');
    return *this;
}

JsonText &JsonText::key(std::string_view name)
{
    string(name);
    text_ += ':';
    // The value is the member's, not an item of its own.
    first_ = true;
    return *this;
}

JsonText &JsonText::string(std::string_view text)
{
    constexpr char kHex[] = "0123456789abcdef";
    item();
    text_ += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            text_ += '\\';
            text_ += ch;
        } else if (byte < 0x20) {
            text_ += "\\u00";
            text_ += kHex[byte >> 4];
            text_ += kHex[byte & 0xf];
        } else {
            text_ += ch;
        }
    }
    text_ += '"';
    return *this;
}

JsonText &JsonText::number(int value)
{
    item();
    text_ += std::to_string(value);
    return *this;
}

JsonText &JsonText::boolean(bool value)
{
    item();
    text_ += value ? "true" : "false";
    return *this;
}

} // namespace lab3
