#pragma once
// The splash cover: from its first frame it fades in over real time, waits behind the platform
// SDK's start-up gate when one is placed, then switches to nextSceneName behind its bar like the
// other covers, reports finished once that scene has loaded, and when the bar shows 100 fades out
// over real time, unloads currentSceneName and destroys itself. It keeps itself across switches
// from the moment it wakes.
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/CoveredSceneSwitch.h"
#include "game/shell/SceneLoaderTransition.h"

namespace Quorvel {

class GameLoaderTransition : public SceneLoaderTransition, public CoveredSceneSwitch {
public:
    void Awake() override;
    void Start() override;

    // Moves the group's alpha linearly from where it stands to `alpha` over `duration` seconds of
    // real time, once per frame from the next frame on; a duration of 0 or less sets it at once.
    // The last step sets `alpha` exactly.
    static engine::Routine FadeRealTime(engine::Ref<engine::CanvasGroup> group, float alpha, float duration);

private:
    engine::Routine Switch();
};

}  // namespace Quorvel
