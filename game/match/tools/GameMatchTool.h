#pragma once
// Base of the match's tools. The match controller makes exactly one current tool from its template
// and feeds it the pointer every frame in which the pointer went down, went up or is held while it
// is not over the interface. A tool with a show animation reports its end (OnShown); closing such
// a tool plays the close animation, whose end destroys it (DestroySelf). A tool that has not been
// shown yet is destroyed at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

namespace engine {
class Canvas;
}

namespace Quorvel {

class GameMatch;
class Item;
class MatchToolButton;

class GameMatchTool : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::Ref<GameMatch> gameMatch;  // set right after the tool is instantiated
    engine::Ref<engine::Canvas> canvas;      // the tool's own interface; may be absent
    engine::Ref<engine::Animator> animator;  // bool "Show"; may be absent
    engine::Ref<MatchToolButton> HammerButton, BoxingGloveButton, AnvilButton, DiceButton;  // may be absent
    bool isShown = false;

    // The wallet's stock on each of the tool's own buttons.
    void Start() override;
    // isPressed: went down this frame; isReleased: went up; isHeldDown: held. Screen pixels.
    virtual void HandlePointer(bool isPressed, bool isReleased, bool isHeldDown, engine::Vec3 pointerPosition) = 0;
    virtual void Close();

    // Hands the pointer back to the default tool (the match ignores it while a tutorial runs).
    void ToolDone();
    void OnShown();
    void DestroySelf();

    // "OnShown" and "DestroySelf" from the template's animations.
    bool OnAnimationEvent(const std::string& name) override;

    // The board piece under a screen point: a hit test through the main camera against the pieces'
    // colliders (a locked piece has its collider off). Null off the screen or over no piece.
    static Item* ItemUnderPointer(engine::Vec3 pointerPosition);
};

}  // namespace Quorvel
