#pragma once
// What the three covered switchers (GameSceneLoader, GameSceneLoaderTransition,
// GameLoaderTransition) share: a cover with a canvas group whose alpha is faded, a progress bar,
// the scene the switch leaves and the one it loads, and the middle of the switch:
//   - the bar is reset to 0 of 100 and the frame ends;
//   - every loaded scene other than currentSceneName is unloaded at once (strays of an earlier
//     switch; the cover lives in the persistent holder and is never touched);
//   - nextSceneName loads additively with activation held; each frame the bar aims at the load
//     progress (95 from 0.9 on), and only once the bar shows 95 may the scene activate, and the
//     bar then aims at 100.
// A mixin of a component: the routines run on that component and end with it.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/AnimatedProgressBox.h"

namespace Quorvel {

class CoveredSceneSwitch {
public:
    static constexpr float kFadeDelay = 0.1f;  // seconds before either fade starts

    std::string currentSceneName;
    std::string nextSceneName;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<AnimatedProgressBox> progressBox;

protected:
    virtual ~CoveredSceneSwitch() = default;

    // The middle of the switch, up to the frame in which nextSceneName has loaded. onProgress
    // sees the load progress once per frame. When nextSceneName is not a built-in scene it ends
    // after the reset with an error logged, nothing unloaded, and loadFailed() set.
    engine::Routine LoadBehindBar(std::function<void(float progress)> onProgress);
    bool loadFailed() const { return loadFailed_; }
    // The middle of a switch run by a transition placed in a scene: LoadBehindBar, then the cover
    // made opaque, finish() (the switcher may now activate the scene and unload behind the cover)
    // and the wait for the full bar. A failed load runs finish() and ends at once, loadFailed() set.
    engine::Routine LoadBehindCover(std::function<void()> finish);

    void CloseStrayScenes();
    // The bar's shown value; a cover placed without a bar counts as full.
    float BarShown() const;
    bool BarShowsFull() const { return BarShown() >= 100; }

    // A direct set stops a fade in progress.
    void SetCoverAlpha(float alpha);
    // A linear fade of the cover in game time after kFadeDelay; done runs when it completes.
    void FadeCover(float alpha, float duration, std::function<void()> done);

private:
    engine::TweenHandle fade_;
    bool loadFailed_ = false;
};

}  // namespace Quorvel
