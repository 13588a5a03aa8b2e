/*
 * Keeps one Entry per id in an ordered map and finds due countdowns by scanning it. takeDue moves
 * the chosen entry along its grid and holds it, and release must follow once its handler returns;
 * until then earliest and takeDue skip that entry.
 */
#include "ui/deadlineschedule.h"

#include <algorithm>

namespace lab3 {

void DeadlineSchedule::add(Id id, Nanos period, Nanos now)
{
    // A period is never 0; one nanosecond keeps the grid's arithmetic defined.
    const Nanos step = std::max<Nanos>(period, 1);
    // Adding an id again restarts it from now, replacing its period and deadline and clearing
    // held.
    entries_.insert_or_assign(id, Entry{step, now + step});
}

void DeadlineSchedule::remove(Id id) { entries_.erase(id); }

std::optional<DeadlineSchedule::Nanos> DeadlineSchedule::deadline(Id id) const
{
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return std::nullopt;
    return it->second.deadline;
}

std::optional<DeadlineSchedule::Nanos> DeadlineSchedule::earliest() const
{
    std::optional<Nanos> first;
    for (const auto &[id, entry] : entries_)
        if (!entry.held && (!first || entry.deadline < *first))
            first = entry.deadline;
    return first;
}

std::optional<DeadlineSchedule::Id> DeadlineSchedule::takeDue(Nanos now)
{
    // Few countdowns run at once (the cycle has three timers): a scan will do.
    auto due = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (!it->second.held && it->second.deadline <= now
            && (due == entries_.end() || it->second.deadline < due->second.deadline))
            due = it;
    if (due == entries_.end())
        return std::nullopt;

    Entry &entry = due->second;
    entry.deadline += entry.period;
    if (entry.deadline <= now)
        entry.deadline += ((now - entry.deadline) / entry.period + 1) * entry.period;
    entry.held = true;
    return due->first;
}

void DeadlineSchedule::release(Id id)
{
    const auto it = entries_.find(id);
    if (it != entries_.end())
        it->second.held = false;
}

} // namespace lab3
