/*
 * Wraps the browser's timeouts behind ids of its own. set keeps each callback in a map node whose
 * address is the timeout's argument, fire removes the entry by id and then runs the callback, and
 * clear cancels the timeout and drops the entry; the destructor cancels whatever is still pending.
 */
#include "web/emscriptentimeouts.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

namespace lab3 {

EmscriptenTimeouts::~EmscriptenTimeouts()
{
    for (const auto &[id, pending] : pending_)
        emscripten_clear_timeout(pending.browserId);
}

Timeouts::Id EmscriptenTimeouts::set(std::uint32_t ms, std::function<void()> due)
{
    const Id id = nextId_++;
    Pending &pending = pending_.emplace(id, Pending{this, id, 0, std::move(due)}).first->second;
    pending.browserId = emscripten_set_timeout(&EmscriptenTimeouts::fire, ms, &pending);
    return id;
}

void EmscriptenTimeouts::clear(Id id)
{
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    emscripten_clear_timeout(it->second.browserId);
    pending_.erase(it);
}

void EmscriptenTimeouts::fire(void *argument)
{
    auto *pending = static_cast<Pending *>(argument);
    EmscriptenTimeouts *owner = pending->owner;
    const auto it = owner->pending_.find(pending->id);
    // Moved out before the erase, so the callback may set or clear timeouts itself.
    const std::function<void()> due = std::move(it->second.due);
    owner->pending_.erase(it);
    due();
}

std::uint64_t EmscriptenTimeouts::nowMicros() const
{
    // performance.now(): monotonic, in fractional milliseconds.
    return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
}

} // namespace lab3
