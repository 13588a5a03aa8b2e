#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lab3 {

// One language's messages, read from a compiled GNU gettext catalogue (.mo)
// handed in as bytes: the desktop has them built in, the page fetches them.
class Catalogue {
public:
    // Empty when the bytes are not a .mo file (wrong magic, a table or a
    // string outside the bytes).
    static std::optional<Catalogue> fromMo(std::string_view bytes);

    // The translation of msgid, or msgid itself when the catalogue lacks it.
    std::string_view lookup(std::string_view msgid) const;
    std::size_t size() const { return messages_.size(); }

private:
    std::map<std::string, std::string, std::less<>> messages_;
};

} // namespace lab3
