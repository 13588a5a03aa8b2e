// Renders the main window as it first shows into a PNG file, for the README.
// Usage: lab3shot OUTPUT.png [start [safe]]   ("start" clicks Start and waits
// for the alternation's first red half before taking the picture; "safe"
// draws the pictures in the colour-safe inks)
#include "ui/lab3form.h"
#include "ui/pushbutton.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

namespace {
constexpr int kActivateMs = 100;  // for the window to become active
constexpr int kSettleMs = 1500;   // past the start delay and two half-periods
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: lab3shot OUTPUT.png [start [safe]]\n";
        return 2;
    }
    const QString output = arguments.at(1);
    const bool running = arguments.size() > 2 && arguments.at(2) == QLatin1String("start");
    const bool safe = arguments.size() > 3 && arguments.at(3) == QLatin1String("safe");

    lab3::TLab3Form form(nullptr, safe ? lab3::kColourSafeColours : lab3::kSchematicColours);
    form.show();
    form.activateWindow(); // as on a desktop: Start takes the focus
    if (running)
        form.Button1->click();

    int status = 0;
    QTimer::singleShot(running ? kSettleMs : kActivateMs, &form, [&] {
        if (!form.grab().save(output))
            status = 1;
        QApplication::quit();
    });
    application.exec();
    return status;
}
