#pragma once

#include "form/formlistener.h"
#include "form/formsession.h"
#include "web/browsercountdowns.h"
#include "web/timeouts.h"

namespace lab3 {

// The form as the page runs it: the session on the browser's timeouts,
// telling the page what to show, and recording from the first show for the
// page's timing diagram and its downloads. Nothing runs between events.
class PageSession {
public:
    // The separator is the one of the user's regional settings.
    PageSession(Timeouts &timeouts, FormListener &page, char32_t decimalSeparator = kFallbackDecimalSeparator);
    ~PageSession();
    PageSession(const PageSession &) = delete;
    PageSession &operator=(const PageSession &) = delete;

    FormSession &form() { return form_; }
    const FormSession &form() const { return form_; }
    const BrowserCountdowns &countdowns() const { return countdowns_; }

private:
    // A countdown that cannot be armed again after its handler ran.
    void report(const std::string &message);

    FormListener &page_;
    BrowserCountdowns countdowns_;
    FormSession form_;
};

} // namespace lab3
