#pragma once

#include "form/formlistener.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolBar;

namespace lab3 {

class ClockActions;
class DiagramView;
class FormSession;
struct TraceFormat;

// The live timing diagram beside the window: the same diagram as the page's,
// following the run as it goes, with the lab clock's controls and the run's
// files. It listens to the session only while shown, so a closed one costs
// nothing; an idle run gives it nothing to draw.
class DiagramWindow : public QWidget, private FormListener {
    Q_OBJECT

public:
    DiagramWindow(FormSession &session, ClockActions &clock, QWidget *parent = nullptr);
    ~DiagramWindow() override;

    DiagramView *view() const { return view_; }
    QLabel *stateLabel() const { return state_; }
    QToolBar *toolBar() const { return toolBar_; }

    // Writes the whole run to `fileName`, in the format its extension names
    // or else in `format`, adding that extension. The reason when it fails.
    std::optional<QString> saveRun(QString fileName, const TraceFormat *format = nullptr) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void traceChanged() override;
    void clockChanged() override;
    void showState();
    void askAndSave();

    FormSession &session_;
    ClockActions &clock_;
    QToolBar *toolBar_;
    QLabel *state_;
    DiagramView *view_;
    bool listening_ = false;
};

} // namespace lab3
