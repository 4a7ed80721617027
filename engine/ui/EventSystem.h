#pragma once
// Turns the primary pointer into UI events. The current event system (the first enabled one) runs
// once per frame in the world's input phase: it advances Input, raycasts the canvases and sends
// press, release, click and drag events to the top-most element's handlers. Tests inject pointer
// events through Input's queue and step the world.
//
// A press that moves further than the drag threshold becomes a drag: no click follows it. A click
// needs the press and the release on the same handler.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class Graphic;

struct UiRaycastHit {
    GameObject* gameObject;
    Graphic* graphic;
    Canvas* canvas;    // the layer it was drawn in
    int sortingOrder;  // of that layer
    int layer;         // the object's layer
    int depth;         // draw index within the layer
};

class EventSystem : public Component {
public:
    static EventSystem* current();

    // Every raycast target under the screen point, top-most first. Honours raycastTarget, canvas
    // groups that do not block raycasts, masks, holes and active state.
    std::vector<UiRaycastHit> RaycastAll(Vec2 screenPixels);
    // Whether a UI element is under the pointer; worked out once per frame and pointer position.
    bool IsPointerOverUI();
    bool IsPointerOverUI(Vec2 screenPixels);

    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* go);
    GameObject* pressedObject() const;
    bool isDragging() const { return pressActive_ && dragging_; }

    // Pixels a press may move before it is a drag: 10 at 160 dpi, scaled by the screen's dpi,
    // unless set to a fixed value.
    float dragThreshold() const;
    void setDragThreshold(float pixels) { fixedThreshold_ = pixels; }
    void useDpiDragThreshold() { fixedThreshold_ = -1; }

    // One frame: Input::BeginFrame, then the pointer's events.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(Vec2 pos);
    void MoveTo(Vec2 pos);
    void Release(Vec2 pos);
    PointerHandler* Handler(const Ref<Component>& c) const;
    PointerEventData Data(Vec2 pos, Vec2 delta) const;

    Ref<GameObject> selected_;
    Ref<Component> pressHandler_, dragHandler_;
    bool pressActive_ = false, dragging_ = false;
    Vec2 pressPosition_, lastPosition_;
    float fixedThreshold_ = -1;
    int64_t overUiFrame_ = -1;
    Vec2 overUiPosition_;
    bool overUi_ = false;
};

}  // namespace engine
