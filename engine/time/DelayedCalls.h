#pragma once
// Operations of a component called after a delay in game time, cancelled with the component.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Clock.h"

namespace engine {

class DelayedCalls {
public:
    explicit DelayedCalls(Time& time) : time_(time) {}

    // Calls fn once `seconds` of game time have passed (0 or less: in the next delayed-call pass).
    void Add(Component& owner, std::string name, double seconds, std::function<void()> fn);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, const std::string& name) const;
    size_t count() const;

    // Called by the world in the delayed-call phase: due calls run in due-time order, calls due at
    // the same time in the order they were made.
    void Step();

private:
    struct Call {
        Ref<Component> owner;
        std::string name;
        double due;
        uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    Time& time_;
    std::vector<Call> calls_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
