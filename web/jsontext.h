#pragma once

#include <string>
#include <string_view>

namespace lab3 {

// A JSON text written member by member, the commas put in by the writer. The
// page takes a table it builds from in one string, which JSON.parse reads
// far faster than one embind call per value.
class JsonText {
public:
    JsonText &beginObject();
    JsonText &endObject();
    JsonText &beginArray();
    JsonText &endArray();
    // An object's member name; its value follows.
    JsonText &key(std::string_view name);
    // UTF-8 as it is; quotes, backslashes and control characters escaped.
    JsonText &string(std::string_view text);
    JsonText &number(int value);
    JsonText &boolean(bool value);

    const std::string &text() const { return text_; }

private:
    // A comma before every item but the first of its object or array.
    void item();
    void open(char bracket);
    void close(char bracket);

    std::string text_;
    bool first_ = true;
};

} // namespace lab3
