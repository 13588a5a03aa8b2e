#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lab3 {

// Any number of observers of one kind, told in the order they joined. A
// listener may join or leave while the list is being told, even leave from
// inside its own call: one that left is not told again, one that joined is
// told from the next notice on.
template <typename Listener>
class ListenerList {
public:
    // Joining twice changes nothing.
    void add(Listener *listener)
    {
        if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            listeners_.push_back(listener);
    }

    void remove(Listener *listener)
    {
        const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
        if (it == listeners_.end())
            return;
        if (telling_ > 0)
            *it = nullptr; // swept once the telling is over
        else
            listeners_.erase(it);
    }

    bool contains(const Listener *listener) const
    {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }
    std::size_t size() const
    {
        return std::size_t(std::count_if(listeners_.begin(), listeners_.end(), [](auto *l) { return l != nullptr; }));
    }
    bool empty() const { return size() == 0; }

    // Calls tell(listener) for each listener, in joining order.
    template <typename Tell>
    void notify(Tell &&tell)
    {
        ++telling_;
        struct Sweep {
            ListenerList &list;
            ~Sweep()
            {
                if (--list.telling_ == 0)
                    std::erase(list.listeners_, nullptr);
            }
        } sweep{*this};
        const std::size_t count = listeners_.size(); // those who join now wait for the next notice
        for (std::size_t i = 0; i < count; ++i)
            if (Listener *listener = listeners_[i])
                tell(*listener);
    }

private:
    std::vector<Listener *> listeners_;
    int telling_ = 0;
};

} // namespace lab3
