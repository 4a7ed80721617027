#pragma once
// The game starter, placed in the first scene. When it wakes it sets the frame-rate target and,
// when asked, switches the engine log off. At its first frame it warms up its templates (each
// made once and destroyed at once, so their first creation does not fall in a game frame). After
// `delay` seconds of game time it waits behind the platform SDK's start-up gate when one is
// placed, then switches to sceneName through SceneLoader; an empty sceneName stays.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class GameLoader : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 120;

    std::vector<std::string> objectsToPreload;  // template names, warmed up in this order
    std::string sceneName;
    float delay = 0;  // seconds of game time
    bool DisableLogging = false;

    void Awake() override;
    void Start() override;

private:
    void Load();
    engine::Routine LoadRoutine();
};

}  // namespace Quorvel
