#include "engine/time/DelayedCalls.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

void DelayedCalls::Add(Component& owner, std::string name, double seconds, std::function<void()> fn) {
    if (!fn) {
        Log::Error("Invoke(\"" + name + "\") was given no function; nothing will be called");
        return;
    }
    if (!(seconds > 0)) seconds = 0;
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

size_t DelayedCalls::count() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                             [](const Call& c) { return !c.cancelled && c.owner.IsAlive(); }));
}

void DelayedCalls::Step() {
    double now = time_.time() + Time::kEpsilon;
    // What is due now, by index: calls only append during the pass, so the indices stay valid, and
    // calls made while these run wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [this](size_t a, size_t b) { return calls_[a].due < calls_[b].due; });
    for (size_t i : due) {
        Call& c = calls_[i];
        if (c.cancelled) continue;  // cancelled by an earlier call of this pass
        c.cancelled = true;
        if (!c.owner.IsAlive()) continue;
        auto fn = std::move(c.fn);  // calls_ may grow while fn runs
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace engine
