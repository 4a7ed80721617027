#pragma once
// Horizontal pages that snap: every active child of the content is a page as wide as the viewport.
// A drag moves the pages with the finger; on release they snap to the nearest page, or to the next
// one in the direction of a quick swipe. Screens are numbered from 0.
//
// onScreenChanged is raised exactly once for each change of the current screen, when the pages
// come to rest on it (or at once for a jump without animation); currentScreen() is the screen they
// rest on, targetScreen() the one they are heading to.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class SnapScroller : public Component, public PointerHandler, public LayoutController {
public:
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    int startingScreen = 0;
    float transitionSeconds = 0.3f;
    // A release faster than this (canvas units per second) turns the page whatever the distance.
    float swipeSpeed = 1200;
    Event<int> onScreenChanged;

    int currentScreen() const { return current_; }
    int targetScreen() const { return target_; }
    int screenCount();
    bool isMoving() const { return moving_ || dragging_; }
    // False (and a warning) for a screen that does not exist.
    bool GoToScreen(int screen, bool animate = true);
    void NextScreen() { GoToScreen(target_ + 1); }
    void PreviousScreen() { GoToScreen(target_ - 1); }

    bool WantsPointer() const override { return false; }
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void ApplyLayout() override;
    void Start() override;
    void Update() override;

    // Where the pages are, in pages: 0 shows the first, 1.5 half of the second and half the third.
    float position() const { return position_; }

private:
    float PageWidth();
    void Settle();

    int current_ = 0, target_ = 0;
    bool placed_ = false, moving_ = false, dragging_ = false;
    float position_ = 0, from_ = 0, elapsed_ = 0;
    float velocity_ = 0;  // pages per second while dragging
};

}  // namespace engine
