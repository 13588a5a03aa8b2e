#include "web/pagesession.h"

namespace lab3 {

PageSession::PageSession(Timeouts &timeouts, FormListener &page, char32_t decimalSeparator)
    : page_(page), countdowns_(timeouts, [this](const std::string &message) { report(message); }),
      form_(countdowns_, decimalSeparator)
{
    form_.listeners().add(&page_);
    // The first paint shows every picture; the recording starts from it.
    form_.create();
    form_.startRecording();
}

PageSession::~PageSession() { form_.listeners().remove(&page_); }

void PageSession::report(const std::string &message)
{
    form_.listeners().notify([&](FormListener &listener) { listener.errorReported(message); });
}

} // namespace lab3
