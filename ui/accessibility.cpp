/*
 * Describes the schematic window to screen readers through a Qt accessibility factory. The factory
 * gives Label, Panel, SpinEdit, IndicatorNode and plain QWidget objects interfaces of their own
 * and leaves every other class to Qt's defaults. Containers list their child widgets without the
 * picture controls, plus the IndicatorNode objects among their QObject children, so an indicator's
 * pictures are read once, as its node. installAccessibleInterfaces registers the factory once per
 * process. addAccessibleIndicators then makes one IndicatorNode per indicator from the form's
 * picture controls, and a listener that raises a value-change event whenever the session reports
 * that the speed field changed.
 */
#include "ui/accessibility.h"

#include "form/formsession.h"
#include "ui/indicatornode.h"
#include "ui/lab3form.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picturecontrol.h"
#include "ui/spinedit.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

#include <vector>

namespace lab3 {
namespace {

// The first caption among a widget's children: a block's title, the speed
// field's name.
QString firstCaption(const QWidget *parent)
{
    // Only direct children are searched, in the order they were added, and the first Label wins,
    // so a block's title must come before any other Label in it.
    for (const QObject *child : parent->children())
        if (const auto *label = qobject_cast<const Label *>(child))
            return label->text();
    // With no Label child the name is an empty string, never a null result.
    return {};
}

// A widget's children as read aloud: its child widgets without the picture
// controls, and the indicators whose slots it holds.
class ContainerAccessible : public QAccessibleWidget {
public:
    // The role defaults to Client, as for the window's client area; PanelAccessible passes
    // Grouping instead.
    explicit ContainerAccessible(QWidget *widget, QAccessible::Role role = QAccessible::Client)
        : QAccessibleWidget(widget, role)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        // The filtered list is rebuilt on each call, so the index always agrees with childCount
        // for the widget's current children; an index outside it gives null.
        const std::vector<QObject *> all = children();
        if (index < 0 || index >= int(all.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(all[std::size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Children are matched by their underlying QObject, so any interface for the same object
        // is found; a null child, or one not in the filtered list, gives -1.
        const std::vector<QObject *> all = children();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (child && all[i] == child->object())
                return int(i);
        return -1;
    }

private:
    std::vector<QObject *> children() const
    {
        std::vector<QObject *> shown;
        // Kept are child widgets that are neither top-level windows nor PictureControls, and any
        // IndicatorNode; other QObject children, such as layouts, are dropped.
        for (QObject *object : widget()->children()) {
            const auto *child = qobject_cast<QWidget *>(object);
            if ((child && !child->isWindow() && !qobject_cast<const PictureControl *>(child))
                || qobject_cast<IndicatorNode *>(object))
                shown.push_back(object);
        }
        return shown;
    }
};

// A block of the schematic, named by its title.
class PanelAccessible : public ContainerAccessible {
public:
    // Its children come from ContainerAccessible, so the title Label is both the panel's name and
    // one of its children.
    explicit PanelAccessible(QWidget *panel) : ContainerAccessible(panel, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return firstCaption(widget());
        return ContainerAccessible::text(t);
    }
};

// A caption read as static text, named by the Label's own text rather than by Qt's default for the
// widget.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(Label *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Label *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The speed field: a spin button named by the caption beside it, whose value
// is the field's number and whose increase and decrease actions step it as
// its arrows do.
class SpeedFieldAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpeedFieldAccessible(SpinEdit *field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    // Qt asks for the value interface through this cast; returning this object as a
    // QAccessibleValueInterface is what exposes the current value, the range and the step to
    // assistive tools.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // The name is looked up on the field's parent, so it is the Label beside the field,
            // found by the same first-Label rule as the panels' titles.
            return firstCaption(field()->parentWidget());
        case QAccessible::Value:
            // Value gives the field's displayed text, while currentValue gives its number.
            return field()->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The arrows are the increase and decrease actions, not objects of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QVariant currentValue() const override { return field()->value(); }
    // A value set by a screen reader goes through toInt and setValueGuarded, so a QVariant that is
    // not numeric arrives as 0.
    void setCurrentValue(const QVariant &value) override { field()->setValueGuarded(value.toInt()); }
    QVariant maximumValue() const override { return field()->maxValue(); }
    QVariant minimumValue() const override { return field()->minValue(); }
    QVariant minimumStepSize() const override { return field()->increment(); }

    QStringList actionNames() const override
    {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }

    // Increase and decrease call stepGuarded, as the arrows do; any other name, such as the
    // set-focus action, falls back to Qt's default handling.
    void doAction(const QString &action) override
    {
        if (action == increaseAction())
            field()->stepGuarded(StepDirection::Up);
        else if (action == decreaseAction())
            field()->stepGuarded(StepDirection::Down);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    SpinEdit *field() const { return static_cast<SpinEdit *>(widget()); }
};

// An indicator node, a plain QObject rather than a widget, exposed as a Graphic with no children,
// an empty state, the node's screen rectangle, and its state text as both description and value.
class IndicatorAccessible : public QAccessibleObject {
public:
    explicit IndicatorAccessible(IndicatorNode *node) : QAccessibleObject(node) {}

    QAccessibleInterface *parent() const override
    {
        // The accessible parent is found through the node's slotParent, not through its QObject
        // parent.
        return QAccessible::queryAccessibleInterface(node()->slotParent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return node()->screenRect(); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return node()->name();
        case QAccessible::Description:
        case QAccessible::Value:
            return node()->stateText();
        default:
            return {};
        }
    }

private:
    IndicatorNode *node() const { return static_cast<IndicatorNode *>(object()); }
};

// The speed field's number told to screen readers on every change of it.
class FieldValueEvents : public QObject, private FormListener {
public:
    FieldValueEvents(SpinEdit *field, FormSession &session) : QObject(field), field_(field), session_(session)
    {
        // The listener stays registered until this object is destroyed, and the destructor uses
        // session_, so the session must outlive the field that owns this object.
        session_.listeners().add(this);
    }
    ~FieldValueEvents() override { session_.listeners().remove(this); }

private:
    void fieldChanged() override
    {
        // The event carries the field's number at the moment the session reports the change.
        QAccessibleValueChangeEvent event(field_, field_->value());
        QAccessible::updateAccessibility(&event);
    }

    SpinEdit *field_;
    FormSession &session_;
};

// Qt may call this factory with each class name up an object's meta-object chain, so subclasses of
// these types can match here as well.
QAccessibleInterface *schematicAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(Label::staticMetaObject.className()))
        return new LabelAccessible(static_cast<Label *>(object));
    if (className == QLatin1String(lab3::Panel::staticMetaObject.className()))
        return new PanelAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpeedFieldAccessible(static_cast<SpinEdit *>(object));
    if (className == QLatin1String(IndicatorNode::staticMetaObject.className()))
        return new IndicatorAccessible(static_cast<IndicatorNode *>(object));
    // Plain widgets, such as the window's client area, may hold picture slots.
    if (object->metaObject() == &QWidget::staticMetaObject)
        return new ContainerAccessible(static_cast<QWidget *>(object));
    // Any other class is left to Qt's own interfaces; the QWidget test above is exact, so QWidget
    // subclasses not listed here get none.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // A function-local static runs the lambda once, even if this is called repeatedly or from
    // several threads, so the factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(schematicAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void addAccessibleIndicators(TLab3Form &form)
{
    // Each indicator's pictures are resolved to the form's PictureControls and handed to a new
    // IndicatorNode; the pointer to the node is not kept here.
    for (const Indicator indicator : kIndicators) {
        std::vector<PictureControl *> controls;
        for (const Picture picture : pictures(indicator))
            controls.push_back(form.picture(picture));
        new IndicatorNode(indicator, form.session(), controls);
    }
    // Only SpinEdit1 gets value events, and it owns the listener as its QObject parent.
    new FieldValueEvents(form.SpinEdit1, form.session());
}

} // namespace lab3
