#pragma once
// A cover placed in a scene that, from its first frame, switches to nextSceneName behind itself:
// it fades in, climbs the bar while the next scene loads, reports finished once that scene has
// loaded, and when the bar shows 100 fades out, unloads currentSceneName and destroys itself. It
// keeps itself across switches from the moment it wakes.
#include "engine/time/Routine.h"
#include "game/shell/CoveredSceneSwitch.h"
#include "game/shell/SceneLoaderTransition.h"

namespace Quorvel {

class GameSceneLoaderTransition : public SceneLoaderTransition, public CoveredSceneSwitch {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Switch();
};

}  // namespace Quorvel
