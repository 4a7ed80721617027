#pragma once
// A shop panel that slides up from below the screen into view, leaving windowTop canvas units of
// the screen's top uncovered, and back down. The shop dialog of a match carries one; the home's
// back key slides a shown one out. A request made while a slide runs only records what the caller
// wants: no new slide starts, not even when the running one ends.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class ShopWindow : public SingletonBehavior<ShopWindow> {
public:
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> canvasTransform;  // the screen canvas's rectangle
    engine::Ref<engine::RectTransform> rectTransform;    // the panel
    engine::Ref<engine::GameObject> container;           // the panel's content
    bool closed = false;   // the panel is wanted out of view
    bool closing = false;  // sliding into view
    bool opening = false;  // sliding out of view
    float windowTop = -297;
    engine::TweenHandle tweener;
    engine::Event<> OnClosed;  // the panel has left the screen

    bool IsShown() const { return !closed; }
    void Show();
    void Hide();
    void ToggleShow();
    void RefreshPosition();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Quorvel
