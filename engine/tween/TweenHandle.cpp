/*
 * Passes each handle call on to the tween it names, looking the tween up anew every time instead
 * of keeping a pointer. When the lookup gives null, a chained call does nothing and still returns
 * the handle, so the chain goes on. Settings go straight to the tween, which refuses some itself;
 * pausing, playing, killing and completing go through Controllable first. The calls that fill a
 * sequence log when the sequence or the tween to add is gone.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/platform/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

template <class Self>
Tween* BasicTweenHandle<Self>::get() const {
    return TweenManager::Resolve(manager_, slot_, serial_);
}

// A tween that is gone gives null silently. One inside a sequence is logged, since Goto, by which
// a sequence drives it, would ignore a pause.
template <class Self>
Tween* BasicTweenHandle<Self>::Controllable(const char* what) const {
    Tween* t = get();
    if (t && t->parent()) {
        Log::Error(std::string("TweenHandle: ") + what +
                   " refused: the tween is inside a sequence; control the sequence");
        return nullptr;
    }
    return t;
}

template <class Self>
Self& BasicTweenHandle<Self>::SetEase(Ease ease) {
    if (Tween* t = get()) t->SetEase(ease);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetEase(const AnimationCurve& curve) {
    if (Tween* t = get()) t->SetEase(curve);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetDelay(float seconds) {
    // Needs no Controllable: Tween::SetDelay itself refuses a tween that is inside a sequence or
    // already under way.
    if (Tween* t = get()) t->SetDelay(seconds);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetLoops(int loops) {
    // A plain count also resets the type: SetLoops(4) after a yoyo setting plays all four loops
    // forwards. The header declares LoopType without its values, so it cannot offer Restart as a
    // default argument.
    return SetLoops(loops, LoopType::Restart);
}

template <class Self>
Self& BasicTweenHandle<Self>::SetLoops(int loops, LoopType type) {
    if (Tween* t = get()) t->SetLoops(loops, type);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetRelative(bool relative) {
    if (Tween* t = get()) t->SetRelative(relative);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetUpdate(bool realTime) {
    if (Tween* t = get()) t->SetRealTime(realTime);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetTarget(Ref<Object> target) {
    if (Tween* t = get()) t->SetTarget(target);
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::SetId(std::string id) {
    if (Tween* t = get()) t->SetId(std::move(id));
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::OnStart(std::function<void()> fn) {
    if (Tween* t = get()) t->OnStart(std::move(fn));
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::OnUpdate(std::function<void()> fn) {
    if (Tween* t = get()) t->OnUpdate(std::move(fn));
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::OnComplete(std::function<void()> fn) {
    if (Tween* t = get()) t->OnComplete(std::move(fn));
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::OnKill(std::function<void()> fn) {
    if (Tween* t = get()) t->OnKill(std::move(fn));
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::Pause() {
    if (Tween* t = Controllable("Pause")) t->Pause();
    return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::Play() {
    if (Tween* t = Controllable("Play")) t->Play();
    return self();
}

template <class Self>
void BasicTweenHandle<Self>::Kill(bool complete) {
    Tween* t = Controllable("Kill");
    if (!t) return;
    // onKill_ still fires, from Finish. An endless tween stops at the end of its current loop, and
    // a call from a callback inside the tween's own step waits until that callback returns.
    if (complete) t->Complete();
    else t->Kill();
}

template <class Self>
void BasicTweenHandle<Self>::Complete() {
    if (Tween* t = Controllable("Complete")) t->Complete();
}

template <class Self>
bool BasicTweenHandle<Self>::IsActive() const {
    Tween* t = get();
    return t && t->IsActive();
}

template <class Self>
bool BasicTweenHandle<Self>::IsPlaying() const {
    Tween* t = get();
    return t && t->IsPlaying();
}

template <class Self>
float BasicTweenHandle<Self>::ElapsedPercentage(bool includeLoops) const {
    Tween* t = get();
    // A tween that is gone reads as played through, even if it was killed halfway.
    return t ? t->ElapsedPercentage(includeLoops) : 1.0f;
}

// The member templates are defined in this file, so these lines must follow them and name each
// handle type in use; another type would fail to link without its own line.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<SequenceHandle>;

// ---- sequences ----

SequenceHandle::SequenceHandle(const TweenHandle& h) {
    // dynamic_cast of null is null, so a handle whose tween is gone leaves this one empty too.
    if (dynamic_cast<Sequence*>(h.get())) {
        manager_ = h.manager_;
        slot_ = h.slot_;
        serial_ = h.serial_;
    }
}

Sequence* SequenceHandle::sequence() const {
    // The cast holds because a SequenceHandle takes its slot and serial only from a tween that
    // dynamic_cast found to be a Sequence.
    auto* s = static_cast<Sequence*>(get());
    if (!s) Log::Error("SequenceHandle: the sequence is gone");
    return s;
}

namespace {

Tween* Item(const TweenHandle& h) {
    Tween* t = h.get();
    if (!t) Log::Error("SequenceHandle: the tween to add is gone");
    return t;
}

}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    Sequence* s = sequence();
    // Both lookups have run before s and t are tested, so if both are gone, both are logged. The
    // result of Append is dropped: a refusal has already logged its reason.
    if (Tween* t = Item(tween); s && t) s->Append(*t);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    Sequence* s = sequence();
    if (Tween* t = Item(tween); s && t) s->Join(*t);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) {
    Sequence* s = sequence();
    if (Tween* t = Item(tween); s && t) s->Insert(atSeconds, *t);
    return *this;
}

SequenceHandle& SequenceHandle::Prepend(const TweenHandle& tween) {
    Sequence* s = sequence();
    if (Tween* t = Item(tween); s && t) s->Prepend(*t);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* s = sequence()) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (Sequence* s = sequence()) s->PrependInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    // With the sequence gone, fn is dropped and never called.
    if (Sequence* s = sequence()) s->AppendCallback(std::move(fn));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (Sequence* s = sequence()) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
