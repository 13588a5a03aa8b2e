/*
 * Wraps the --trace file in a QSaveFile. The file is opened early to catch an unwritable place,
 * fed from the form session's recorder once attached, and either committed at the end or
 * cancelled.
 */
#include "app/tracesession.h"

#include "ui/lab3form.h"
#include "ui/qtwords.h"

#include <sstream>

namespace lab3 {

TraceSession::TraceSession(const QString &fileName, const TraceFormat &format)
    : fileName_(fileName), format_(format), file_(fileName)
{
}

std::optional<QString> TraceSession::open()
{
    if (file_.open(QIODevice::WriteOnly))
        return std::nullopt;
    return qtWord("lab3: --trace: cannot write '%1': %2").arg(fileName_, file_.errorString());
}

void TraceSession::attach(TLab3Form &form)
{
    form.session().startRecording();
    session_ = &form.session();
}

std::optional<QString> TraceSession::finish()
{
    std::ostringstream text;
    // Without attach nothing is written, and the committed file is empty.
    if (session_)
        writeTrace(session_->trace(), format_, text);
    const std::string bytes = text.str();
    file_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (file_.commit())
        return std::nullopt;
    return qtWord("lab3: --trace: cannot write '%1': %2").arg(fileName_, file_.errorString());
}

void TraceSession::discard()
{
    file_.cancelWriting();
    file_.commit(); // refused after the cancel; that removes the temporary file
}

} // namespace lab3
