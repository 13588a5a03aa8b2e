#include "ui/schematicfonts.h"

#include "ui/fontconfigpreload.h"

#include <QFontDatabase>

#include <array>

namespace lab3 {
namespace {

// The stored face first, at its own character heights; then a Debian face
// with Latin and Cyrillic whose line heights match the stored ones at these
// sizes and whose label widths stay within a few pixels of the stored ones.
constexpr std::array kFaces{
    FontFace{"MS Sans Serif", 11, 13, 19},
    FontFace{"DejaVu Sans Condensed", 11, 14, 20},
};

int pixelSize(const FontFace &face, FontRole role)
{
    switch (role) {
    case FontRole::Legend:
        return face.legendPx;
    case FontRole::BlockTitle:
        return face.blockTitlePx;
    case FontRole::None:
    case FontRole::Window:
        break;
    }
    return face.windowPx;
}

} // namespace

const FontFace &chooseFace(const QStringList &installedFamilies)
{
    for (const FontFace &face : kFaces)
        if (installedFamilies.contains(QString::fromLatin1(face.family), Qt::CaseInsensitive))
            return face;
    return kFaces.back();
}

QFont schematicFont(FontRole role)
{
    static const FontFace &face = [] () -> const FontFace & {
        awaitFontConfiguration();
        return chooseFace(QFontDatabase::families());
    }();
    QFont font(QString::fromLatin1(face.family));
    font.setPixelSize(pixelSize(face, role));
    font.setBold(role == FontRole::Legend || role == FontRole::BlockTitle);
    // Unhinted outlines give the same advances on every platform plugin.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace lab3
