#pragma once

#include "sim/exchangecycle.h"
#include "sim/indicators.h"
#include "ui/pictures.h"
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
struct ComponentRecord;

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
    InkColours inks_;

public:
    // The pictures are drawn in `inks`; the standard ones give the window as
    // designed.
    explicit TLab3Form(QWidget *parent = nullptr, const InkColours &inks = kStandardInks);
    ~TLab3Form() override;

    // The window's client area: the parent of the window-level components.
    QWidget *client() const { return client_; }
    ExchangeCycle &cycle() { return cycle_; }
    QtCountdowns &countdowns() { return countdowns_; }
    PictureControl *picture(Picture picture) const { return pictures_[static_cast<std::size_t>(picture)]; }

    // Where an error that escapes a handler goes; the message box by default.
    void setErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // The components, in declaration order (creation order is the table's).
    // lab3::Panel, not QFrame::Panel.
    PictureControl *m_black = nullptr;
    PictureControl *m_green = nullptr;
    lab3::Panel *panel1 = nullptr;
    lab3::Panel *Panel2 = nullptr;
    lab3::Panel *Panel3 = nullptr;
    PictureControl *arow_black_l = nullptr;
    PictureControl *arow_green_l = nullptr;
    lab3::Panel *Panel4 = nullptr;
    lab3::Panel *Panel5 = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    Label *Label3 = nullptr;
    PictureControl *black_circle = nullptr;
    PictureControl *green_circle = nullptr;
    PictureControl *red_circle = nullptr;
    PushButton *Button1 = nullptr;
    PushButton *Button2 = nullptr;
    Label *Label4 = nullptr;
    Label *Label5 = nullptr;
    Label *Label6 = nullptr;
    Label *Label7 = nullptr;
    Label *Label8 = nullptr;
    Label *Label9 = nullptr;
    Label *Label10 = nullptr;
    Label *Label11 = nullptr;
    Label *Label12 = nullptr;
    Label *Label13 = nullptr;
    Label *Label14 = nullptr;
    Label *Label15 = nullptr;
    Label *Label16 = nullptr;
    Label *Label17 = nullptr;
    Label *Label18 = nullptr;
    Label *Label19 = nullptr;
    Label *Label20 = nullptr;
    Label *Label21 = nullptr;
    Label *Label22 = nullptr;
    Label *Label23 = nullptr;
    Label *Label24 = nullptr;
    Label *Label26 = nullptr;
    Timer *Timer1 = nullptr;
    Timer *Timer2 = nullptr;
    Timer *Timer3 = nullptr;
    Label *Label28 = nullptr;
    Label *Label30 = nullptr;
    PictureControl *m1_black = nullptr;
    PictureControl *m1_green_green = nullptr;
    PictureControl *m1_green_red = nullptr;
    PictureControl *arow_red_r = nullptr;
    PictureControl *arow_green_r = nullptr;
    PictureControl *arow_black_r = nullptr;
    Label *Label25 = nullptr;
    Label *Label27 = nullptr;
    Label *Label29 = nullptr;
    Label *Label31 = nullptr;
    Label *Label32 = nullptr;
    Label *Label33 = nullptr;

    // The handlers; each runs its step of the exchange cycle under the guard
    // (SpinEdit1Change under the field's own).
    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void SpinEdit1Change();
    void Button2Click();

protected:
    // The window handles no keys: scrolling by keyboard is not one of them.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pictureVisibilityChanged(Picture picture, bool visible) override;

    void applyWindowSettings(const ComponentRecord &record);
    QWidget *createComponent(const ComponentRecord &record, QWidget *parent);
    void buildFromLayout();
    void guarded(const std::function<void()> &step);
    void reportError(const std::string &message);
};

} // namespace lab3
