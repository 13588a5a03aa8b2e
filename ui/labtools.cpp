#include "ui/labtools.h"

#include "ui/diagramwindow.h"
#include "ui/lab3form.h"

#include "ui/qtwords.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace lab3 {

namespace {

constexpr const char *kDiagramText = N_("Timing diagram");
// Between the window and the diagram beside it.
constexpr int kDiagramGap = 8;

} // namespace

LabTools::LabTools(TLab3Form &form)
    : QObject(&form), form_(form), caption_(form.windowTitle()), clock_(form.session(), this),
      diagram_(new QAction(qtWord(kDiagramText), this))
{
    diagram_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    diagram_->setShortcutContext(Qt::WindowShortcut);
    connect(diagram_, &QAction::triggered, this, &LabTools::openDiagram);
    // The keyboard's way to the menu, whichever control has the focus.
    auto *menuKey = new QAction(this);
    menuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, [this] {
        QWidget *focus = form_.focusWidget();
        const QPoint at = focus ? focus->mapToGlobal(focus->rect().center()) : form_.mapToGlobal(QPoint());
        popUp(at);
    });
    form_.addActions(clock_.shortcutActions());
    form_.addAction(diagram_);
    form_.addAction(menuKey);
    // Context menus of the schematic's parts come up through the viewport;
    // the speed field keeps its own.
    form_.viewport()->installEventFilter(this);
    form_.session().listeners().add(this);
}

LabTools::~LabTools()
{
    form_.session().listeners().remove(this);
    delete window_;
}

QMenu *LabTools::contextMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    clock_.addTo(menu);
    menu->addSeparator();
    menu->addAction(diagram_);
    return menu;
}

bool LabTools::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    popUp(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

void LabTools::popUp(QPoint at)
{
    QMenu *menu = contextMenu(&form_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void LabTools::openDiagram()
{
    // From now on the run is recorded; the diagram shows it from here.
    form_.session().startRecording();
    if (!window_) {
        window_ = new DiagramWindow(form_.session(), clock_, &form_);
        window_->addAction(diagram_);
        window_->adjustSize();
        // Beside the window when the screen has room, else below it.
        const QRect frame = form_.frameGeometry();
        const QRect screen = form_.screen() ? form_.screen()->availableGeometry() : QRect();
        QPoint at = frame.topRight() + QPoint(kDiagramGap, 0);
        if (!screen.isEmpty() && at.x() + window_->width() > screen.right())
            at = frame.bottomLeft() + QPoint(0, kDiagramGap);
        window_->move(at);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void LabTools::clockChanged()
{
    const LabClock &clock = form_.session().clock();
    form_.setWindowTitle(clock.realTime() ? caption_
                                          : QStringLiteral("%1 — %2").arg(caption_, clock_.stateText()));
    // Told as the window's new name, which a screen reader reads out; the
    // toolkit changes the name without a word.
    QAccessibleEvent renamed(&form_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

} // namespace lab3
