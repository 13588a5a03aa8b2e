// Renders the main window as it first shows into a PNG file, for the README.
// Usage: lab3shot OUTPUT.png [start [safe] | diagram]   ("start" clicks Start
// and waits for the alternation's first red half before taking the picture;
// "safe" draws the pictures in the colour-safe inks; "diagram" takes the
// live timing diagram's window instead, paused during a run)
#include "form/formsession.h"
#include "ui/diagramview.h"
#include "ui/diagramwindow.h"
#include "ui/lab3form.h"
#include "ui/labtools.h"
#include "ui/pushbutton.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

namespace {
constexpr int kActivateMs = 100;  // for the window to become active
constexpr int kSettleMs = 1500;   // past the start delay and two half-periods
constexpr int kDiagramMs = 3500;  // a few periods on the diagram
constexpr int kDiagramWidth = 900;
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: lab3shot OUTPUT.png [start [safe] | diagram]\n";
        return 2;
    }
    const QString output = arguments.at(1);
    const bool diagram = arguments.size() > 2 && arguments.at(2) == QLatin1String("diagram");
    const bool running = diagram || (arguments.size() > 2 && arguments.at(2) == QLatin1String("start"));
    const bool safe = arguments.size() > 3 && arguments.at(3) == QLatin1String("safe");

    lab3::TLab3Form form(nullptr, safe ? lab3::kColourSafeColours : lab3::kSchematicColours);
    lab3::LabTools tools(form);
    form.show();
    form.activateWindow(); // as on a desktop: Start takes the focus
    if (diagram) {
        tools.openDiagram();
        tools.diagramWindow()->resize(kDiagramWidth, tools.diagramWindow()->heightForWidth(kDiagramWidth));
    }
    if (running)
        form.Button1->click();

    int status = 0;
    QTimer::singleShot(diagram ? kDiagramMs : running ? kSettleMs : kActivateMs, &form, [&] {
        if (diagram) {
            form.session().pauseClock();
            // The diagram is drawn on a thread of its own: the last drawing
            // shown first.
            lab3::DiagramView *view = tools.diagramWindow()->view();
            view->update();
            while (!view->settled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QWidget *shown = diagram ? static_cast<QWidget *>(tools.diagramWindow()) : &form;
        if (!shown->grab().save(output))
            status = 1;
        QApplication::quit();
    });
    application.exec();
    return status;
}
