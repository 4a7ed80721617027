#pragma once
// An invisible hit area with press, release and click events: it draws nothing (transparent
// black) yet takes pointer input over its rectangle. A trigger inside a canvas group that is not
// interactable (a dialog in its close effect) ignores the pointer.
//
// Also answers what lies under the pointer this frame, from one raycast per frame shared by all
// triggers.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

class EmptyEventTrigger : public engine::Graphic, public engine::PointerHandler {
public:
    // The object layer of interface elements (the layer named "UI").
    static constexpr int UILayer = 5;

    struct PointerHit {
        engine::Ref<engine::GameObject> gameObject;
        int layer = 0;
    };

    engine::Ref<engine::RectTransform> cachedRect;  // its own rectangle, cached when it wakes
    engine::Event<> onPress;
    engine::Event<> onRelease;
    engine::Event<> onClick;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Whether this trigger's own object is among the hits under the pointer this frame.
    bool IsPointerOver();
    // Whether any hit under the pointer this frame lies on the "UI" layer.
    static bool IsPointerOverUIElement();
    // The hits under the pointer, top-most first, cast once per frame.
    static const std::vector<PointerHit>& GetEventSystemRaycastResults(int64_t frame);

    void Awake() override;

protected:
    // False while a canvas group above says the subtree takes no input.
    bool Interactable();

private:
    static inline int64_t raycastResultsFrame = -1;
    static inline engine::Ref<engine::EventSystem> raycastResultsSystem;  // the cache is per event system
    static inline std::vector<PointerHit> raycastResults;
};

}  // namespace Quorvel
