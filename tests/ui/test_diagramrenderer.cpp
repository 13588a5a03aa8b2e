// The diagram's own drawing thread: what it hands over is what the SVG
// draws, the newest picture asked for wins, and it can be dropped mid-drawing.
#include "ui/diagramrenderer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace lab3 {
namespace {

constexpr QSize kSize(400, 100);
constexpr int kWaitMs = 10000;

// A box of the given colour over the whole view box, and a line of text.
std::string picture(const char *colour)
{
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 50">)") +
           R"(<rect x="10" y="10" width="180" height="30" fill=")" + colour + R"("/>)" +
           R"(<text x="20" y="30" font-size="11">lab3</text></svg>)";
}

TEST(DiagramRenderer, HandsOverWhatTheSvgDrawsAndTheNewestPictureWins)
{
    DiagramRenderer renderer;
    QSignalSpy drawn(&renderer, &DiagramRenderer::drawn);
    EXPECT_FALSE(renderer.busy());
    renderer.request(picture("#ff0000"), kSize, 1);
    renderer.request(picture("#00ff00"), kSize, 1);
    renderer.request(picture("#0000ff"), kSize, 1);
    EXPECT_TRUE(renderer.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.busy(); }, kWaitMs));

    ASSERT_GE(drawn.count(), 1);
    const QImage last = drawn.last().at(0).value<QImage>();
    EXPECT_EQ(last, DiagramRenderer::draw(picture("#0000ff"), kSize, 1));
    // In proportion, at the top: 400 wide, so 100 high, the box in blue.
    EXPECT_EQ(drawn.last().at(1).toSizeF(), QSizeF(200, 50));
    EXPECT_EQ(last.size(), kSize);
    EXPECT_EQ(last.pixelColor(370, 50), QColor(0, 0, 255));
    EXPECT_EQ(last.pixelColor(10, 5), QColor(Qt::white));
}

TEST(DiagramRenderer, IsDroppedSafelyWhileDrawing)
{
    std::string big = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 50">)";
    for (int i = 0; i < 200; ++i)
        big += R"(<text x="20" y="30" font-size="11">lab3</text>)";
    big += "</svg>";
    // Dropped before its thread took the picture, and while drawing it.
    for (const int waitMs : {0, 20}) {
        DiagramRenderer renderer;
        QSignalSpy drawn(&renderer, &DiagramRenderer::drawn);
        renderer.request(big, kSize, 1);
        QTest::qSleep(waitMs);
        EXPECT_TRUE(renderer.busy());
        EXPECT_EQ(drawn.count(), 0);
    }
}

} // namespace
} // namespace lab3
