#pragma once

#include "form/formlistener.h"
#include "ui/clockactions.h"
#include "ui/diagramwindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace lab3 {

class DiagramWindow;
class TLab3Form;

// What lab3 adds beside the specified window, reached from its context menu
// (also by the Menu key or Shift+F10) and by shortcuts that none of its keys
// use: the lab clock's controls and the live timing diagram (Ctrl+D). While the clock does not run in real
// time, the window's title says how it runs.
class LabTools : public QObject, private FormListener {
    Q_OBJECT

public:
    explicit LabTools(TLab3Form &form);
    ~LabTools() override;

    ClockActions &clock() { return clock_; }
    QAction *diagramAction() const { return diagram_; }
    // The diagram window, once opened.
    DiagramWindow *diagramWindow() const { return window_; }
    void openDiagram();
    // The context menu as it is shown, owned by the caller.
    QMenu *contextMenu(QWidget *parent) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clockChanged() override;
    void popUp(QPoint at);

    TLab3Form &form_;
    QString caption_;
    ClockActions clock_;
    QAction *diagram_;
    QPointer<DiagramWindow> window_;
};

} // namespace lab3
