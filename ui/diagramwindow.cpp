/*
 * A separate top-level window shows the live timing diagram under a toolbar. The toolbar reuses
 * the shared ClockActions, shows the clock's state text and offers to save the recorded run in any
 * trace format. The window listens to the session only while shown: showEvent subscribes and
 * redraws whatever changed while it was hidden, and hideEvent unsubscribes, so a hidden window
 * causes no redrawing. Trace changes invalidate the view, and clock changes refresh the state
 * label.
 */
#include "ui/diagramwindow.h"

#include "form/clockwords.h"
#include "form/formsession.h"
#include "trace/formats.h"
#include "trace/svg.h"
#include "ui/clockactions.h"
#include "ui/diagramview.h"

#include "ui/qtwords.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <sstream>

namespace lab3 {

namespace {

constexpr const char *kTitle = N_("Timing diagram");
constexpr const char *kSaveText = N_("Save the run…");
constexpr const char *kSaveTitle = N_("Save the run");
constexpr const char *kSaveFailedText = N_("The run could not be saved to %1: %2");
// The stem of the file name offered in the save dialog, before the first format's extension;
// unlike the texts above, it is not marked for translation.
constexpr const char *kDefaultFileName = "lab3-trace";

QString qText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// "Value change dump (*.vcd)": one filter per row of the formats' table.
QString filterOf(const TraceFormat &format)
{
    QString description = qtWord(format.description);
    // Only the first letter is raised so that the description reads as a filter's title; an empty
    // description is left alone.
    if (!description.isEmpty())
        description[0] = description[0].toUpper();
    return QStringLiteral("%1 (*%2)").arg(description, qText(format.extension));
}

} // namespace

DiagramWindow::DiagramWindow(FormSession &session, ClockActions &clock, QWidget *parent)
    : QWidget(parent, Qt::Window), session_(session), clock_(clock), toolBar_(new QToolBar(this)),
      state_(new QLabel(this)), view_(new DiagramView([this] {
          // The view calls this source while it is being constructed and whenever a paint finds
          // its drawing stale, so the SVG of the live trace is made only then.
          std::ostringstream svg;
          writeSvg(session_.liveTrace(), svg);
          return svg.str();
      }))
{
    setWindowTitle(qtWord(kTitle));
    setObjectName(QStringLiteral("timingDiagram"));

    toolBar_->addAction(clock_.pauseAction());
    toolBar_->addAction(clock_.stepAction());
    auto *slow = new QToolButton(toolBar_);
    slow->setText(qtWord(kSlowMotionText));
    slow->setPopupMode(QToolButton::InstantPopup);
    auto *slowMenu = new QMenu(slow);
    slowMenu->addActions(clock_.slowMotionActions());
    slowMenu->addSeparator();
    slowMenu->addAction(clock_.slowerAction());
    slowMenu->addAction(clock_.fasterAction());
    slow->setMenu(slowMenu);
    toolBar_->addWidget(slow);
    toolBar_->addSeparator();
    // The label's text changes with the clock, so screen readers get this fixed name for it.
    state_->setAccessibleName(qtWord(kClockText));
    toolBar_->addWidget(state_);
    toolBar_->addSeparator();
    QAction *save = toolBar_->addAction(qtWord(kSaveText), this, &DiagramWindow::askAndSave);
    save->setShortcut(QKeySequence::Save);
    // The clock's keys work here as in the window.
    addActions(clock_.shortcutActions());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_, 1);
    showState();
}

DiagramWindow::~DiagramWindow()
{
    // The flag keeps the window from removing a listener it never added, as when it was never
    // shown or is already hidden.
    if (listening_)
        session_.listeners().remove(this);
}

void DiagramWindow::showEvent(QShowEvent *event)
{
    if (!listening_) {
        session_.listeners().add(this);
        listening_ = true;
        view_->invalidate(); // what happened while it was closed
    }
    showState();
    QWidget::showEvent(event);
}

void DiagramWindow::hideEvent(QHideEvent *event)
{
    if (listening_) {
        session_.listeners().remove(this);
        listening_ = false;
    }
    QWidget::hideEvent(event);
}

void DiagramWindow::traceChanged() { view_->invalidate(); }

void DiagramWindow::clockChanged() { showState(); }

void DiagramWindow::showState() { state_->setText(clock_.stateText()); }

std::optional<QString> DiagramWindow::saveRun(QString fileName, const TraceFormat *format) const
{
    // A file name whose extension names a format wins over the chosen filter; otherwise the
    // filter's extension is appended, so "run" with the ".vcd" filter becomes "run.vcd".
    if (const TraceFormat *named = traceFormatFor(fileName.toStdString()))
        format = named;
    else if (format)
        fileName += qText(format->extension);
    if (!format)
        return qtWord("no format");
    std::ostringstream text;
    // Saves session_.trace(), while the diagram draws liveTrace().
    writeTrace(session_.trace(), *format, text);
    const std::string bytes = text.str();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit returns the message and leaves any existing file
    // unchanged.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit())
        return qtWord(kSaveFailedText).arg(fileName, file.errorString());
    return std::nullopt;
}

void DiagramWindow::askAndSave()
{
    QStringList filters;
    for (const TraceFormat &format : traceFormats())
        filters << filterOf(format);
    // The first format's filter is preselected, matching the default name's extension.
    QString selected = filters.front();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fileName = QFileDialog::getSaveFileName(
        this, qtWord(kSaveTitle), folder + QLatin1Char('/') + QString::fromUtf8(kDefaultFileName)
                                                 + qText(traceFormats().front().extension),
        filters.join(QStringLiteral(";;")), &selected);
    if (fileName.isEmpty())
        return;
    // The filters are built in traceFormats order, so their index picks the format; a filter not
    // found gives -1, and the max falls back to the first format.
    const TraceFormat *chosen = &traceFormats()[std::size_t(std::max<qsizetype>(0, filters.indexOf(selected)))];
    // An empty result means the run was saved; any message is shown as a warning, and the save is
    // not tried again.
    if (const auto error = saveRun(fileName, chosen))
        QMessageBox::warning(this, qtWord(kSaveTitle), *error);
}

} // namespace lab3
