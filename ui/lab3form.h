#pragma once

#include "form/formsession.h"
#include "schematic/colours.h"
#include "schematic/layouttable.h"
#include "sim/exchangecycle.h"
#include "sim/indicators.h"
#include "ui/desktopcountdowns.h"

#include <QScrollArea>

#include <array>
#include <memory>
#include <span>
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

// The main window, Lab3Form: the face of the form's session on the desktop.
// Built from the layout table: each component is created, placed and bound
// from its record and reached through the member of its name. Input goes to
// the session; what it tells is shown. The client area scrolls when it is
// smaller than the schematic.
class TLab3Form : public QScrollArea, private FormListener {
    Q_OBJECT

    // The session and the timers behind it come first: the components'
    // members refer to them.
    std::unique_ptr<DesktopCountdowns> countdowns_;
    FormSession session_;
    ErrorReport errorReport_;
    QWidget *client_;
    std::array<PictureControl *, kPictureCount> pictures_{};
    SchematicColours colours_;

public:
    // The pictures are drawn in `colours`; the standard ones give the window as
    // designed. The countdowns run on the timerfd where there is one.
    explicit TLab3Form(QWidget *parent = nullptr, const SchematicColours &colours = kSchematicColours,
                       CountdownBackend countdowns = availableCountdownBackend());
    ~TLab3Form() override;

    // The window's client area: the parent of the window-level components.
    QWidget *client() const { return client_; }
    FormSession &session() { return session_; }
    const FormSession &session() const { return session_; }
    const ExchangeCycle &cycle() const { return session_.cycle(); }
    DesktopCountdowns &countdowns() { return *countdowns_; }
    PictureControl *picture(Picture picture) const { return pictures_[static_cast<std::size_t>(picture)]; }

    // Where an error that escapes a handler goes; the message box by default.
    void setErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // One member per component of the layout, named and typed after its
    // record, in creation order.
#define LAB3_COMPONENT(name, kind, ...) ComponentClass<ComponentKind::kind>::type *name = nullptr;
#include "schematic/components.def"

    // Clicks on Start and Stop, as the buttons' own give them to the session.
    void Button1Click();
    void Button2Click();

protected:
    // The window handles no keys: scrolling by keyboard is not one of them.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab, which Qt hands the window rather than the control's
    // key handler: the session moves the focus.
    bool focusNextPrevChild(bool next) override;

private:
    void picturesChanged(std::span<const PictureChange> changed) override;
    void errorReported(const std::string &message) override;

    void applyWindowSettings(const ComponentRecord &record);
    QWidget *createComponent(std::size_t index, const ComponentRecord &record, QWidget *parent, const QFont *font);
    template <typename T>
    void bindMember(std::size_t index, T *component);
    void buildFromLayout();
    void reportError(const std::string &message);
};

} // namespace lab3
