#pragma once

#include <QMessageBox>

#include <string>

namespace lab3 {

// The application's default error report: a modal box with the error's text,
// captioned with the application title, an error icon and a single OK.
class ErrorBox : public QMessageBox {
    Q_OBJECT

public:
    ErrorBox(const QString &error, QWidget *parent = nullptr);

    // Shows the box and waits for OK. Its nested loop goes on delivering
    // timer ticks; the rest of the application takes no input meanwhile.
    static void report(QWidget *parent, const std::string &error);

    // The error's text with a full stop appended when its last character
    // sorts after ".".
    static QString messageText(const QString &error);
};

} // namespace lab3
