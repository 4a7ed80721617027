#pragma once
// Owns every live tween and steps the root ones once per frame, in the order they were made.
// A tween made during frame N (in any phase, in a tween callback too) steps first in frame N+1.
// Ended tweens are freed at the end of the tween phase; handles to them read as gone at once.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Tween;

class TweenManager {
public:
    explicit TweenManager(Time& time);
    ~TweenManager();  // frees every tween without calling anything
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Called by the world in the tween phase.
    void Step();
    // Root tweens still active (a sequence counts once, with everything in it).
    size_t activeCount() const;

    // Takes a new tween; it steps from the next frame on.
    TweenHandle Add(std::unique_ptr<Tween> tween);

    // Kill (or complete) every root tween bound to the target; the count of tweens ended. A
    // sequence is bound to whatever any tween in it is bound to, and ends as a whole.
    int Kill(const Ref<Object>& target, bool complete = false);
    // Only those whose id is `id` as well (the shortcuts tag their tweens by property).
    int Kill(const Ref<Object>& target, std::string_view id, bool complete = false);
    int Complete(const Ref<Object>& target);
    int KillAll(bool complete = false);

    // The tween a handle names, or nullptr once it is gone (or its manager is).
    static Tween* Resolve(uint32_t manager, uint32_t slot, uint64_t serial);

private:
    struct Slot {
        std::unique_ptr<Tween> tween;
        uint64_t serial = 0;
    };
    int EndMatching(const Ref<Object>& target, std::optional<std::string_view> id, bool complete);
    void Sweep();
    void Free(Tween& tween);

    Time& time_;
    uint32_t index_;                // in the registry of live managers, from 1
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> roots_;   // slots of root tweens in creation order
};

}  // namespace engine
