/*
 * Lays tweens and callbacks out on one timeline and plays them by handing each item its own local
 * time. The building methods check first, then go through Place or Shift, which keep the items
 * sorted by start and the duration long enough to cover them. During play, Render handles a change
 * of loop and RenderItems walks the sorted items up to the current time. Building has to be
 * finished before the first step.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

// A parent reads this sequence's span just once, when placing it, so growing afterwards would
// leave the parent's layout out of date.
bool Sequence::CanChange() const {
    if (state_ != TweenState::Active || started_ || clock_ > 0) {
        Log::Error("Sequence: items are added before the sequence's first step");
        return false;
    }
    if (parent_) {
        Log::Error("Sequence: a sequence inside another sequence can no longer change");
        return false;
    }
    return true;
}

// Callers run this before touching the timeline, so a refusal changes nothing. A cycle through
// several sequences is stopped by CanChange, since the inner one already has a parent.
bool Sequence::CanTake(const Tween& tween) const {
    if (!CanChange()) return false;
    const char* why = nullptr;
    if (&tween == this) why = "a sequence cannot hold itself";
    else if (tween.parent_) why = "the tween is already in a sequence";
    else if (tween.manager_ != manager_) why = "the tween belongs to another world";
    else if (tween.state_ != TweenState::Active) why = "the tween has ended";
    else if (tween.started_ || tween.clock_ > 0) why = "the tween has already started";
    else if (tween.loops_ == kInfiniteLoops) why = "a tween that loops forever would never let the sequence end";
    if (why) {
        Log::Error(std::string("Sequence: refused a tween: ") + why);
        return false;
    }
    return true;
}

// upper_bound puts a new item after those with the same start, so equal starts play in the order
// they were added. The duration only grows here: a span of 2 placed at 1 leaves a duration of 5 as
// it is.
void Sequence::Place(double at, Tween* tween, Callback callback) {
    auto it = std::upper_bound(items_.begin(), items_.end(), at,
                               [](double t, const Item& item) { return t < item.start; });
    items_.insert(it, Item{at, tween, std::move(callback)});
    if (tween) tween->parent_ = this;
    double end = at + (tween ? tween->Span() : 0.0);
    if (end > duration()) SetDuration(end);
}

// Moving every start by the same amount keeps the order sorted, and moving lastAppendStart_ too
// keeps a later Join beside the same tween.
void Sequence::Shift(double seconds) {
    for (Item& item : items_) item.start += seconds;
    lastAppendStart_ += seconds;
    SetDuration(duration() + seconds);
}

// The start is saved before Place extends the duration. After appending spans 2 and 3, the second
// starts at 2 and the duration is 5; joining a span of 4 then also starts at 2 and extends it to
// 6.
bool Sequence::Append(Tween& tween) {
    if (!CanTake(tween)) return false;
    lastAppendStart_ = duration();
    Place(lastAppendStart_, &tween, nullptr);
    return true;
}

bool Sequence::Join(Tween& tween) {
    if (!CanTake(tween)) return false;
    Place(lastAppendStart_, &tween, nullptr);
    return true;
}

bool Sequence::Insert(double atSeconds, Tween& tween) {
    if (!std::isfinite(atSeconds) || atSeconds < 0) {
        Log::Error("Sequence: cannot insert at " + std::to_string(atSeconds) + " s");
        return false;
    }
    if (!CanTake(tween)) return false;
    Place(atSeconds, &tween, nullptr);
    return true;
}

// Shift has to run before Place, or the new tween would be moved as well. A Join that follows
// lines up with this tween at 0.
bool Sequence::Prepend(Tween& tween) {
    if (!CanTake(tween)) return false;
    Shift(tween.Span());
    Place(0, &tween, nullptr);
    lastAppendStart_ = 0;
    return true;
}

// No item is stored for the gap; only the end moves, so the next Append starts later while a Join
// still goes beside the tween before the gap.
bool Sequence::AppendInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("Sequence: an interval of " + std::to_string(seconds) + " s is not a time");
        return false;
    }
    if (!CanChange()) return false;
    SetDuration(duration() + seconds);
    return true;
}

bool Sequence::PrependInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("Sequence: an interval of " + std::to_string(seconds) + " s is not a time");
        return false;
    }
    if (!CanChange()) return false;
    Shift(seconds);
    return true;
}

bool Sequence::AppendCallback(Callback fn) { return InsertCallback(duration(), std::move(fn)); }

bool Sequence::InsertCallback(double atSeconds, Callback fn) {
    if (!fn) {
        Log::Error("Sequence: an empty callback");
        return false;
    }
    if (!std::isfinite(atSeconds) || atSeconds < 0) {
        Log::Error("Sequence: cannot insert a callback at " + std::to_string(atSeconds) + " s");
        return false;
    }
    if (!CanChange()) return false;
    Place(atSeconds, nullptr, std::move(fn));
    return true;
}

// Returns false only when a child is lost; stopping because the sequence itself is no longer
// active still returns true.
bool Sequence::RenderItems(double time) {
    // At the end of a loop every item goes to its own end, whatever rounding the subtraction does.
    const bool atEnd = time >= duration();
    for (Item& item : items_) {
        if (item.start > time) break;
        if (item.done) continue;
        if (item.tween) {
            item.tween->Goto(atEnd ? item.tween->Span() : time - item.start);
            if (item.tween->state_ == TweenState::Lost) return false;
            if (item.tween->state_ != TweenState::Active) item.done = true;
        } else {
            // Marked before the call, so a callback that leads back into this function is not run
            // a second time.
            item.done = true;
            item.callback();
        }
        // A callback on the way may have killed or lost the sequence, or asked it to complete.
        if (state_ != TweenState::Active) return true;
    }
    return true;
}

// With a duration of 2, going from loop 0 to loop 1 at local 0.5 first plays the old items to 2,
// so late callbacks still fire, then rewinds and plays the new loop to 0.5.
bool Sequence::Render(double local, int loop) {
    if (loop != loop_) {
        // Finish the loop that was playing, then rewind every item for the new one.
        if (!RenderItems(duration())) return false;
        if (state_ != TweenState::Active) return true;
        ShowStart();
        RewindItems();
        loop_ = loop;
    }
    return RenderItems(local);
}

void Sequence::RewindItems() {
    for (Item& item : items_) {
        item.done = false;
        if (item.tween) item.tween->Rewind();
    }
}

// Resetting loop_ keeps the next Render of loop 0 from being taken for a loop change.
void Sequence::Rewind() {
    Tween::Rewind();
    loop_ = 0;
    RewindItems();
}

void Sequence::ShowStart() {
    // Latest first, so where two tweens share a value the earlier one's start is what shows.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween) it->tween->ShowStart();
}

bool Sequence::IsBoundTo(const Ref<Object>& target, std::optional<std::string_view> id) const {
    if (Tween::IsBoundTo(target, id)) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return item.tween && item.tween->IsBoundTo(target, id); });
}

// Visits direct children only and skips callbacks; fn must not add or remove items while the loop
// runs.
void Sequence::ForEachChild(const std::function<void(Tween&)>& fn) {
    for (Item& item : items_)
        if (item.tween) fn(*item.tween);
}

}  // namespace engine
