#include "form/labclock.h"

namespace lab3 {

LabClock::LabClock(CountdownService &platform, Delivery delivery)
    : platform_(platform), delivery_(std::move(delivery))
{
}

LabClock::~LabClock()
{
    for (const Id id : running_)
        platform_.cancel(id);
}

CountdownService::Id LabClock::start(std::uint32_t ms, std::function<void()> due)
{
    const Id id = platform_.start(ms, [this, due = std::move(due)] {
        if (delivery_)
            delivery_(due);
        else
            due();
    });
    running_.insert(id);
    return id;
}

void LabClock::cancel(Id id)
{
    if (running_.erase(id) != 0)
        platform_.cancel(id);
}

} // namespace lab3
