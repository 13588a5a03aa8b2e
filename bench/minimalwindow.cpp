// The yardstick for start-up time and memory: the least a Qt 6 Widgets
// program does to open an empty window of the main window's client size.
#include <QApplication>
#include <QWidget>

namespace {
constexpr int kClientWidth = 727;
constexpr int kClientHeight = 572;
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(kClientWidth, kClientHeight);
    window.show();
    application.exec();
    return 0;
}
