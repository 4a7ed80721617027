#pragma once
// A timeline of tweens, intervals and callbacks. Each frame the sequence moves its clock and
// places every item at the sequence time minus the item's start, so time a finished item does not
// use goes to the next item within the same frame: the timing never drifts from the frame rate.
//
// Items are added before the sequence's first step. A tween handed to a sequence stops being
// stepped on its own; the sequence decides its time (its own delay and loops still count as part
// of its length) and it ends with the sequence. Its start values are read when the sequence
// reaches it, so a tween after another on the same value starts where the first one ended.
// A sequence loops by restarting: every loop looks like the first, its tweens shown at their start
// values again (read the first time) and replayed with their callbacks. A frame longer than a
// whole loop skips that loop's callbacks.
// An item whose target is found dead ends the whole sequence quietly, like a dead target of the
// sequence itself.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence() : Tween(0) {}

    // Each refuses (logs an error, returns false, the tween stays where it was) when the sequence
    // has started or sits inside another sequence, or the tween is not a fresh root tween of the
    // same manager with a finite number of loops.
    bool Append(Tween& tween);
    // Starts with the item added last by Append (or at 0 after a Prepend).
    bool Join(Tween& tween);
    bool Insert(double atSeconds, Tween& tween);
    // Moves everything later by the tween's length and puts it first.
    bool Prepend(Tween& tween);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    bool AppendCallback(Callback fn);
    bool InsertCallback(double atSeconds, Callback fn);

    size_t itemCount() const { return items_.size(); }

    bool IsBoundTo(const Ref<Object>& target, std::optional<std::string_view> id) const override;
    void ForEachChild(const std::function<void(Tween&)>& fn) override;

protected:
    void Startup() override {}
    bool Render(double local, int loop) override;
    void Rewind() override;
    void ShowStart() override;
    bool UsesEase() const override { return false; }
    bool SupportsYoyo() const override { return false; }

private:
    struct Item {
        double start;
        Tween* tween;       // null for a callback
        Callback callback;  // fired once when the timeline reaches `start`
        bool done = false;  // in the current loop
    };
    bool CanChange() const;
    bool CanTake(const Tween& tween) const;
    void Place(double at, Tween* tween, Callback callback);
    void Shift(double seconds);
    bool RenderItems(double time);
    void RewindItems();

    std::vector<Item> items_;  // by start time; equal starts in the order they were added
    double lastAppendStart_ = 0;
    int loop_ = 0;
};

}  // namespace engine
