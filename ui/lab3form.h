#pragma once

#include "schematic/layouttable.h"
#include "sim/exchangecycle.h"
#include "sim/indicators.h"
#include "schematic/colours.h"
#include "ui/qtcountdowns.h"

#include <QScrollArea>

#include <array>
#include <string>

namespace lab3 {

class Label;
class Panel;
class PictureControl;
class PushButton;
class SpinEdit;

// The class of the window's member for each kind of component.
template <ComponentKind> struct ComponentClass;
template <> struct ComponentClass<ComponentKind::Panel> { using type = Panel; };
template <> struct ComponentClass<ComponentKind::Label> { using type = Label; };
template <> struct ComponentClass<ComponentKind::Picture> { using type = PictureControl; };
template <> struct ComponentClass<ComponentKind::PushButton> { using type = PushButton; };
template <> struct ComponentClass<ComponentKind::SpinEdit> { using type = SpinEdit; };
// The cycle's timers are bound by the cycle; the window only reads them.
template <> struct ComponentClass<ComponentKind::Timer> { using type = const Timer; };

// The main window, Lab3Form. Built from the layout table: each component is
// created, placed and bound from its record and reached through the member of
// its name. The client area scrolls when it is smaller than the schematic.
class TLab3Form : public QScrollArea, private IndicatorObserver {
    Q_OBJECT

    // The cycle and the timers behind it come first: the components' members
    // refer to them.
    QtCountdowns countdowns_;
    ExchangeCycle cycle_;
    ErrorReport errorReport_;
    QWidget *client_;
    std::array<PictureControl *, kPictureCount> pictures_{};
    SchematicColours colours_;

public:
    // The pictures are drawn in `colours`; the standard ones give the window as
    // designed.
    explicit TLab3Form(QWidget *parent = nullptr, const SchematicColours &colours = kSchematicColours);
    ~TLab3Form() override;

    // The window's client area: the parent of the window-level components.
    QWidget *client() const { return client_; }
    ExchangeCycle &cycle() { return cycle_; }
    const ExchangeCycle &cycle() const { return cycle_; }
    QtCountdowns &countdowns() { return countdowns_; }
    PictureControl *picture(Picture picture) const { return pictures_[static_cast<std::size_t>(picture)]; }

    // Where an error that escapes a handler goes; the message box by default.
    void setErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // One member per component of the layout, named and typed after its
    // record, in creation order.
#define LAB3_COMPONENT(name, kind, ...) ComponentClass<ComponentKind::kind>::type *name = nullptr;
#include "schematic/components.def"

    // The handlers the window's own events call; each runs its step of the
    // exchange cycle and reports an escaping error (SpinEdit1Change under the
    // field's own guard). The timers' handlers are the cycle's, reported by
    // the countdowns that call them.
    void FormCreate();
    void Button1Click();
    void SpinEdit1Change();
    void Button2Click();

protected:
    // The window handles no keys: scrolling by keyboard is not one of them.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pictureVisibilityChanged(Picture picture, bool visible) override;

    void applyWindowSettings(const ComponentRecord &record);
    QWidget *createComponent(std::size_t index, const ComponentRecord &record, QWidget *parent);
    template <typename T>
    void bindMember(std::size_t index, T *component);
    void buildFromLayout();
    void guarded(const std::function<void()> &step);
    void reportError(const std::string &message);
};

} // namespace lab3
