#pragma once

#include "i18n/language.h"
#include "schematic/layouttable.h"

#include <span>
#include <string_view>

namespace lab3 {

// Which words the schematic's captions show: the designed ones (Russian
// where the design is Russian), or English ones on request. Nothing else of
// the window changes with them.
enum class CaptionSet { designed, english };

struct CaptionText {
    Component component;
    std::string_view text; // UTF-8
};

// The captions that differ from the designed ones in set: none for the
// designed set. Each English caption fits its component's stored rectangle
// in the component's font.
std::span<const CaptionText> captionsOf(CaptionSet set);

// The caption a component shows in set.
std::string_view captionIn(Component component, CaptionSet set);
// The language its words are in, for a screen reader's voice: Russian for a
// designed caption that has an English counterpart, English for the rest
// (English words and names such as "Start", "CPU", "PC(0)").
Language captionLanguage(Component component, CaptionSet set);

} // namespace lab3
