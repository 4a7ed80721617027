/*
 * Turns pointer callbacks into events when the canvas groups above allow input, and answers what
 * lies under the pointer from a shared raycast cache. Both pointer queries pass the current frame
 * number to that cache, so the first one in a frame casts and the later ones reuse its hits.
 */
#include "game/shell/EmptyEventTrigger.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace Quorvel {

void EmptyEventTrigger::Awake() {
    Graphic::Awake();
    cachedRect = &rectTransform();
    color = engine::Color{0, 0, 0, 0};
}

bool EmptyEventTrigger::Interactable() { return engine::CanvasGroup::StateAt(gameObject()).interactable; }

void EmptyEventTrigger::OnPointerDown(const engine::PointerEventData&) {
    // Each callback asks afresh, so a group switched off between press and release lets onPress
    // through without a matching onRelease.
    if (Interactable()) onPress.Raise();
}

void EmptyEventTrigger::OnPointerUp(const engine::PointerEventData&) {
    if (Interactable()) onRelease.Raise();
}

void EmptyEventTrigger::OnPointerClick(const engine::PointerEventData&) {
    if (Interactable()) onClick.Raise();
}

const std::vector<EmptyEventTrigger::PointerHit>& EmptyEventTrigger::GetEventSystemRaycastResults(int64_t frame) {
    engine::EventSystem* events = engine::EventSystem::current();
    // Both the frame and the event system must match, or hits from another system would be reused.
    // The returned reference is to the shared list, which the next cast replaces.
    if (frame == raycastResultsFrame && engine::Ref<engine::EventSystem>(events) == raycastResultsSystem)
        return raycastResults;
    std::vector<PointerHit> hits;
    // With no event system the empty list is cached as well.
    if (events)
        for (const engine::UiRaycastHit& h : events->RaycastAll(engine::Input::pointerPosition()))
            hits.push_back({engine::Ref<engine::GameObject>(h.gameObject), h.layer});
    raycastResults = std::move(hits);
    raycastResultsFrame = frame;
    raycastResultsSystem = events;
    return raycastResults;
}

bool EmptyEventTrigger::IsPointerOver() {
    for (const PointerHit& hit : GetEventSystemRaycastResults(world().time().frameCount()))
        if (hit.gameObject.get() == &gameObject()) return true;
    return false;
}

bool EmptyEventTrigger::IsPointerOverUIElement() {
    if (!engine::World::HasCurrent()) return false;
    for (const PointerHit& hit : GetEventSystemRaycastResults(engine::World::Current().time().frameCount()))
        if (hit.layer == UILayer) return true;
    return false;
}

}  // namespace Quorvel
