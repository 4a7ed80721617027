/*
 * Keeps tweens in reusable slots and names each by manager index, slot and serial. Add fills a
 * slot and lists it in roots_; Step advances the listed tweens and then sweeps, which frees ended
 * ones and unlists those that a sequence has taken in. Kill and Complete only end tweens, so their
 * slots stay filled until the next sweep and loops over roots_ by index hold while callbacks run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace engine {

namespace {

// Live managers by index, so a handle that outlives its world resolves to nothing. Main thread only.
std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers;
    return managers;
}

// Serials are never reused, by any manager: a handle cannot name a later tween in a reused slot.
uint64_t g_nextSerial = 1;

}  // namespace

TweenManager::TweenManager(Time& time) : time_(time) {
    auto& reg = Registry();
    // A place left null by a destroyed manager is taken again before the registry grows. Handles
    // to the former holder still fail, since serials are unique across managers.
    auto it = std::find(reg.begin(), reg.end(), nullptr);
    if (it == reg.end()) it = reg.insert(reg.end(), nullptr);
    *it = this;
    // Counted from 1, so 0 names no manager: the one at position 0 gets index 1.
    index_ = static_cast<uint32_t>(it - reg.begin()) + 1;
}

// Nulled and not erased, because erasing would shift the positions other managers hold as index_.
TweenManager::~TweenManager() { Registry()[index_ - 1] = nullptr; }

Tween* TweenManager::Resolve(uint32_t manager, uint32_t slot, uint64_t serial) {
    auto& reg = Registry();
    if (manager == 0 || manager > reg.size() || !reg[manager - 1]) return nullptr;
    TweenManager& m = *reg[manager - 1];
    // A freed slot has serial 0 and a reused one a newer serial, so an old handle matches neither.
    if (slot >= m.slots_.size() || m.slots_[slot].serial != serial) return nullptr;
    return m.slots_[slot].tween.get();
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    if (!tween) return {};
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    uint64_t serial = g_nextSerial++;
    tween->manager_ = this;
    tween->slot_ = slot;
    tween->serial_ = serial;
    tween->createdFrame_ = time_.frameCount();
    slots_[slot] = Slot{std::move(tween), serial};
    roots_.push_back(slot);
    return TweenHandle(index_, slot, serial);
}

void TweenManager::Step() {
    const int64_t frame = time_.frameCount();
    const double dt = time_.deltaTime();
    const double realDt = time_.unscaledDeltaTime();
    // Tweens made during this pass are appended and wait for the next one.
    const size_t n = roots_.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up afresh on each turn: a callback that adds a tween may reallocate both vectors,
        // while the Tween itself stays put behind its unique_ptr.
        Tween* t = slots_[roots_[i]].tween.get();
        // A child put in a sequence this frame is still listed until Sweep; stepping it here as
        // well as through its parent would advance it twice.
        if (t->parent_ || t->createdFrame_ >= frame) continue;
        t->Step(t->realTime_ ? realDt : dt);
    }
    Sweep();
}

void TweenManager::Sweep() {
    std::erase_if(roots_, [this](uint32_t slot) {
        Tween* t = slots_[slot].tween.get();
        if (!t || t->parent_) return true;  // freed with its sequence, or now stepped by one
        if (t->state_ == TweenState::Active) return false;
        Free(*t);
        return true;
    });
}

void TweenManager::Free(Tween& tween) {
    tween.ForEachChild([this](Tween& child) { Free(child); });
    // Copied out first, because clearing the slot destroys the tween that holds the number.
    uint32_t slot = tween.slot_;
    slots_[slot] = Slot{};
    freeSlots_.push_back(slot);
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(roots_.begin(), roots_.end(), [this](uint32_t slot) {
        const Tween* t = slots_[slot].tween.get();
        return !t->parent_ && t->state_ == TweenState::Active;
    }));
}

int TweenManager::EndMatching(const Ref<Object>& target, std::optional<std::string_view> id, bool complete) {
    if (target.generation() == 0) return 0;
    int count = 0;
    // Completing may make new tweens; they are not this call's business.
    const size_t n = roots_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = slots_[roots_[i]].tween.get();
        // State is read on each turn, so a tween already ended by an earlier one's callback is
        // neither ended again nor counted.
        if (t->parent_ || t->state_ != TweenState::Active || !t->IsBoundTo(target, id)) continue;
        if (complete) t->Complete();
        else t->Kill();
        ++count;
    }
    return count;
}

int TweenManager::Kill(const Ref<Object>& target, bool complete) { return EndMatching(target, std::nullopt, complete); }

int TweenManager::Kill(const Ref<Object>& target, std::string_view id, bool complete) {
    return EndMatching(target, id, complete);
}

int TweenManager::Complete(const Ref<Object>& target) { return EndMatching(target, std::nullopt, true); }

int TweenManager::KillAll(bool complete) {
    int count = 0;
    const size_t n = roots_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = slots_[roots_[i]].tween.get();
        if (t->parent_ || t->state_ != TweenState::Active) continue;
        if (complete) t->Complete();
        else t->Kill();
        ++count;
    }
    return count;
}

}  // namespace engine
