// Lab3: the exchange of a CPU with an object through an 8255 and an 8253.
#include "ui/lab3form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt takes its own options (-platform and the like); the program reads no
    // arguments of its own.
    QApplication application(argc, argv);
    // Ties the window to its installed menu entry and icon; the title stays
    // the default one, taken from the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lab3"));

    // Built from the layout table; its creation event has run and it is
    // still hidden.
    lab3::TLab3Form Lab3Form;
    Lab3Form.show();

    application.exec();
    return 0;
}
