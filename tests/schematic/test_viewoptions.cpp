// The palettes and zoom factors a user may name, to the desktop's options and
// the page's address alike.
#include "schematic/viewoptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace lab3 {
namespace {

TEST(ViewOptions, PalettesByName)
{
    struct PaletteCase {
        std::string_view name;
        const SchematicColours *colours;
    };
    // Lookup is an exact, case-sensitive match, so "Safe", " safe" and the empty name all find no
    // palette.
    for (const PaletteCase &c : {PaletteCase{"default", &kSchematicColours}, PaletteCase{"safe", &kColourSafeColours},
                                 PaletteCase{"Safe", nullptr}, PaletteCase{"purple", nullptr},
                                 PaletteCase{" safe", nullptr}, PaletteCase{"", nullptr}}) {
        const NamedPalette *palette = paletteNamed(c.name);
        // This compares addresses, so a palette found must refer to the very colour set named, not
        // an equal copy.
        EXPECT_EQ(palette ? &palette->colours : nullptr, c.colours) << c.name;
        if (palette) {
            EXPECT_EQ(palette->name, c.name);
        }
    }
    // The first palette listed is the default colour set.
    EXPECT_EQ(&palettes().front().colours, &kSchematicColours);
    // The choices text quotes each palette name and joins them with "or", for use in messages.
    EXPECT_EQ(paletteChoices(), "'default' or 'safe'");
}

TEST(ViewOptions, ZoomIsAWholeFactorFromOneToFour)
{
    struct ZoomCase {
        std::string_view text;
        std::optional<int> zoom;
    };
    // A leading zero is accepted ("02" gives 2), but signs, spaces, suffixes, decimals, the empty
    // text and a value too large for int are all rejected.
    for (const ZoomCase &c : {ZoomCase{"1", 1}, ZoomCase{"2", 2}, ZoomCase{"4", 4}, ZoomCase{"02", 2},
                              ZoomCase{"0", std::nullopt}, ZoomCase{"5", std::nullopt}, ZoomCase{"7", std::nullopt},
                              ZoomCase{"-1", std::nullopt}, ZoomCase{"+2", std::nullopt},
                              ZoomCase{" 2", std::nullopt}, ZoomCase{"2 ", std::nullopt},
                              ZoomCase{"2x", std::nullopt}, ZoomCase{"1.5", std::nullopt},
                              ZoomCase{"", std::nullopt}, ZoomCase{"99999999999", std::nullopt}})
        EXPECT_EQ(zoomNamed(c.text), c.zoom) << '"' << c.text << '"';
    // The choices text states the accepted range for messages.
    EXPECT_EQ(zoomChoices(), "a whole number from 1 to 4");
}

} // namespace
} // namespace lab3
