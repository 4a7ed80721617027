/*
 * Finds the interface elements under the pointer and drives one press at a time through to its
 * handlers. Process advances Input, then Press picks a press handler and a drag handler from the
 * top hit, MoveTo turns travel into drag events, and Release ends the gesture and decides on a
 * click. The two handlers stay fixed from Press to Release, wherever the pointer goes, while
 * pressActive_ and dragging_ tell which stage the gesture is in. Instances share one list, and
 * just the first active one reacts to the world's input event.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Disabled systems keep their place here, so one enabled again comes back in its old rank;
// current() drops the entries that have become empty.
std::vector<Ref<EventSystem>>& Instances() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// The first handler at or above the object that takes presses (or drags).
Ref<Component> FindHandler(GameObject* from, bool drag) {
    // Press and drag are searched for separately, so a press may go to a button while its drag
    // goes to a scroller above it.
    for (GameObject* g = from; g; g = g->parent())
        for (auto& c : g->components()) {
            auto* h = ComponentCast<PointerHandler>(c.get());
            if (h && c->isActiveAndEnabled() && (drag ? h->WantsDrag() : h->WantsPointer()))
                return Ref<Component>(c.get());
        }
    return {};
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Instances();
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    for (auto& r : list)
        if (r->isActiveAndEnabled()) return r.get();
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Instances();
    if (std::find(list.begin(), list.end(), Ref<EventSystem>(this)) == list.end()) list.push_back(this);
    // Only the current one advances Input, so a frame's input is read exactly once.
    world().onInput.Connect(this, [this] {
        if (current() == this) Process();
    });
}

void EventSystem::OnDisable() {
    world().onInput.Disconnect(this);
    pressActive_ = dragging_ = false;
}

float EventSystem::dragThreshold() const {
    if (fixedThreshold_ >= 0) return fixedThreshold_;
    float dpi = Screen::dpi();
    // At 320 dpi this is 20 pixels; without a known dpi it is 10.
    return dpi > 0 ? 10.0f * dpi / 160.0f : 10.0f;
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vec2 pos) {
    std::vector<UiRaycastHit> hits;
    auto layers = Canvas::LayersInDrawOrder();
    for (Canvas* c : layers)
        if (c->isRootCanvas()) c->UpdateLayout();
    // Layers and their entries are listed in draw order, so both are walked backwards to get the
    // top-most first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        Canvas& space = *(*layer)->rootCanvas();
        Vec3 world = space.ScreenToWorldPoint(pos);
        auto entries = (*layer)->CollectGraphics();
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
            const UiGraphicEntry& e = entries[i];
            Graphic* g = e.graphic;
            if (!g->raycastTarget || !e.state.blocksRaycasts) continue;
            if (e.state.clip && !e.state.clip->Contains(pos)) continue;
            Vec2 local = g->transform().InverseTransformPoint(world).xy();
            if (!g->rectTransform().rect().Contains(local) || !g->IsRaycastLocationValid(pos)) continue;
            hits.push_back({&g->gameObject(), g, *layer, (*layer)->layerSortingOrder(), g->gameObject().layer(), i});
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 pos) { return !RaycastAll(pos).empty(); }

bool EventSystem::IsPointerOverUI() {
    int64_t frame = world().time().frameCount();
    Vec2 pos = Input::pointerPosition();
    if (frame != overUiFrame_ || pos != overUiPosition_) {
        overUi_ = IsPointerOverUI(pos);
        overUiFrame_ = frame;
        overUiPosition_ = pos;
    }
    return overUi_;
}

void EventSystem::SetSelected(GameObject* go) {
    Ref<GameObject> next(go);
    if (next == selected_) return;
    GameObject* old = selected_.get();
    selected_ = next;
    if (!old) return;
    for (auto& c : old->components())
        if (auto* h = ComponentCast<PointerHandler>(c.get())) h->OnDeselect();
}

GameObject* EventSystem::pressedObject() const {
    Component* c = pressActive_ ? pressHandler_.get() : nullptr;
    return c ? &c->gameObject() : nullptr;
}

PointerHandler* EventSystem::Handler(const Ref<Component>& c) const {
    Component* comp = c.get();
    // Checked again for each event, because a handler can disable or destroy another, or itself,
    // in the middle of a gesture.
    if (!comp || comp->IsDestroying() || !comp->isActiveAndEnabled()) return nullptr;
    return ComponentCast<PointerHandler>(comp);
}

PointerEventData EventSystem::Data(Vec2 pos, Vec2 delta) const { return {pos, pressPosition_, delta, dragging_}; }

void EventSystem::Process() {
    Input::BeginFrame();
    if (Input::GetPointerDown()) Press(Input::pointerDownPosition());
    if (pressActive_) {
        if (Input::GetPointerUp()) Release(Input::pointerPosition());
        else MoveTo(Input::pointerPosition());
    }
}

void EventSystem::Press(Vec2 pos) {
    if (pressActive_) Release(lastPosition_);  // a press never released (lost focus): finish it first
    auto hits = RaycastAll(pos);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    pressActive_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = pos;
    pressHandler_ = FindHandler(top, false);
    dragHandler_ = FindHandler(top, true);
    SetSelected(pressHandler_ ? &pressHandler_->gameObject() : nullptr);
    PointerEventData data = Data(pos, {});
    if (PointerHandler* d = Handler(dragHandler_)) d->OnInitializePotentialDrag(data);
    if (PointerHandler* p = Handler(pressHandler_)) p->OnPointerDown(data);
}

void EventSystem::MoveTo(Vec2 pos) {
    Vec2 delta = pos - lastPosition_;
    if (delta == Vec2{}) return;
    // dragging_ is set even with no drag handler, and stays set if the pointer comes back, so the
    // press can no longer click.
    if (!dragging_ && Vec2::Distance(pos, pressPosition_) > dragThreshold()) {
        dragging_ = true;
        // The first delta is the whole way from the press, so the travel below the threshold isn't
        // lost; OnDrag starts with the next move.
        if (PointerHandler* d = Handler(dragHandler_)) d->OnBeginDrag(Data(pos, pos - pressPosition_));
        lastPosition_ = pos;
        return;
    }
    lastPosition_ = pos;
    if (dragging_)
        if (PointerHandler* d = Handler(dragHandler_)) d->OnDrag(Data(pos, delta));
}

void EventSystem::Release(Vec2 pos) {
    // Takes in the last movement first: a pointer let go far from the press turns into a drag here
    // instead of a click.
    MoveTo(pos);
    PointerEventData data = Data(pos, {});
    Ref<Component> pressed = pressHandler_;
    bool wasDragging = dragging_;
    // Cleared after data is filled, so handlers still read the drag state in it, but before they
    // run, so isDragging() is already false for them.
    pressActive_ = dragging_ = false;
    if (PointerHandler* p = Handler(pressed)) p->OnPointerUp(data);
    if (!wasDragging && pressed) {
        auto hits = RaycastAll(pos);
        Ref<Component> under = FindHandler(hits.empty() ? nullptr : hits.front().gameObject, false);
        if (under == pressed)
            if (PointerHandler* p = Handler(pressed)) p->OnPointerClick(data);
    }
    if (wasDragging)
        if (PointerHandler* d = Handler(dragHandler_)) d->OnEndDrag(data);
    pressHandler_ = dragHandler_ = {};
}

}  // namespace engine
