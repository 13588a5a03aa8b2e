/*
 * Builds the modal error box and shows it; report() turns a std::string error into one and waits
 * for OK.
 */
#include "ui/errorbox.h"

#include <QApplication>

namespace lab3 {

namespace {
constexpr QChar kFullStop = u'.';
}

ErrorBox::ErrorBox(const QString &error, QWidget *parent) : QMessageBox(parent)
{
    setIcon(QMessageBox::Critical);
    // The title is Qt's default one, taken from the executable's name.
    setWindowTitle(QApplication::applicationName());
    setText(messageText(error));
    setTextFormat(Qt::PlainText);
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
}

void ErrorBox::report(QWidget *parent, const std::string &error)
{
    ErrorBox box(QString::fromStdString(error), parent);
    box.exec();
}

QString ErrorBox::messageText(const QString &error)
{
    // 'Disk full' ends above '.' and gains one; 'Done.' and 'Stop!' end at or below it and stay as
    // they are.
    if (!error.isEmpty() && error.back() > kFullStop)
        return error + kFullStop;
    return error;
}

} // namespace lab3
