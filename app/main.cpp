// Lab3: the exchange of a CPU with an object through an 8255 and an 8253.
#include "app/sessionbus.h"
#include "app/startupmessages.h"
#include "app/terminationsignals.h"
#include "ui/lab3form.h"

#include <QApplication>

namespace {
char kProgramName[] = "lab3";
}

int main(int argc, char *argv[])
{
    // The toolkit never sees the program's arguments: Qt would take -platform,
    // -geometry, -style and the like from them. The program reads none.
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : kProgramName, nullptr};

    lab3::avoidSessionBusAutolaunch();
    lab3::StartupMessages startup;
    QApplication application(toolkitArgc, toolkitArgv);
    startup.started();
    // Ties the window to its installed menu entry and icon; the title stays
    // the default one, taken from the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lab3"));

    // Built from the layout table; its creation event has run and it is
    // still hidden.
    lab3::TLab3Form Lab3Form;
    lab3::TerminationSignals terminationSignals([&Lab3Form] { Lab3Form.close(); });
    Lab3Form.show();

    application.exec();
    return 0;
}
