#pragma once

#include "i18n/catalogue.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the catalogues where it is written, without translating
// it there: a table's entry that is translated where it is used.
#define N_(text) text

namespace lab3 {

// The catalogue every face's words are looked up in; none means English.
void useCatalogue(Catalogue catalogue);
void useNoCatalogue();

// msgid in the current language. The marked texts are the catalogues'
// msgids (xgettext --keyword=localized --keyword=N_).
std::string_view localized(std::string_view msgid);
std::string localizedString(std::string_view msgid);

} // namespace lab3

namespace lab3 {

// pattern with %1, %2, ... replaced by the arguments in order, so that a
// translation may move them: "%1 to %2 ms".
std::string substituted(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace lab3
