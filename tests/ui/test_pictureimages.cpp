// The window shows the schematic's pixel buffers through QImage, in place.
#include "formfixture.h"

#include "schematic/pictures.h"
#include "ui/picturecontrol.h"
#include "ui/schematicqt.h"

#include <string>

namespace lab3 {
namespace {

TEST(PictureImages, WrapTheBufferWithoutACopy)
{
    const PixelBuffer pixels = drawPicture(Picture::red_circle);
    const QImage image = imageOf(pixels);
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar *>(pixels.data()));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.bytesPerLine(), pixels.bytesPerLine());
}

// Each picture control shows its picture's own pixels, every one the same as
// in the buffer, read as Format_RGB32.
TEST_F(FormTest, PictureControlsShowTheSchematicsPixels)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        SCOPED_TRACE(std::string(name(picture)));
        const auto *control = form->findChild<PictureControl *>(QString::fromLatin1(name(picture).data(),
                                                                                     qsizetype(name(picture).size())));
        ASSERT_NE(control, nullptr);
        const QImage &image = control->image();
        const PixelBuffer expected = drawPicture(picture);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(expected.width(), expected.height()));
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                wrong += image.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace lab3
