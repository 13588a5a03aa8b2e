#pragma once

#include "i18n/words.h"

#include <QString>

#include <string_view>

namespace lab3 {

// A word of the catalogues for a widget: msgid in the session's language.
inline QString qtWord(std::string_view msgid)
{
    const std::string_view text = localized(msgid);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace lab3
