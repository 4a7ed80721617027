#include "engine/time/DelayedCalls.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

void DelayedCalls::Add(Component& owner, std::string name, double seconds, std::function<void()> fn) {
    calls_.push_back({Ref<Component>(&owner), std::move(name), time_.time() + seconds, nextSeq_++, std::move(fn)});
}

void DelayedCalls::Cancel(const Component& owner, const std::string& name) {
    Ref<Component> r(const_cast<Component*>(&owner));
    for (auto& c : calls_)
        if (c.owner == r && c.name == name) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component& owner) {
    Ref<Component> r(const_cast<Component*>(&owner));
    for (auto& c : calls_)
        if (c.owner == r) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Component& owner, const std::string& name) const {
    Ref<Component> r(const_cast<Component*>(&owner));
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == r && c.name == name; });
}

void DelayedCalls::Step() {
    double now = time_.time();
    // Snapshot of what is due now; calls added while they run wait for the next frame.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& c : calls_)
        if (!c.cancelled && c.due <= now) due.emplace_back(c.due, c.seq);
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [s = seq](const Call& c) { return c.seq == s; });
        if (it == calls_.end() || it->cancelled) continue;  // cancelled by an earlier call
        it->cancelled = true;
        if (!it->owner.IsAlive()) continue;
        auto fn = std::move(it->fn);
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace engine
