#pragma once

#include "web/timeouts.h"

#include <map>

namespace lab3 {

// setTimeout and clearTimeout through emscripten.
class EmscriptenTimeouts final : public Timeouts {
public:
    ~EmscriptenTimeouts() override;

    Id set(std::uint32_t ms, std::function<void()> due) override;
    void clear(Id id) override;
    std::uint64_t nowMicros() const override;

private:
    struct Pending {
        EmscriptenTimeouts *owner;
        Id id;
        long browserId;
        std::function<void()> due;
    };
    static void fire(void *pending);

    Id nextId_ = 1;
    std::map<Id, Pending> pending_; // nodes stay put: their address is the callback's argument
};

} // namespace lab3
