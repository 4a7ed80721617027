#pragma once
// The covered switch a scene keeps for leaving itself: LoadScene(name) shows the cover, fades it
// in, climbs the bar while the next scene loads, lets that scene activate at 95, unloads
// currentSceneName, and once the bar shows 100 and the unload is done fades the cover out and
// destroys itself. It keeps itself across switches from the moment it wakes, so the cover
// survives the unload of the scene that held it; a scene that needs another switch brings a new
// one. An idle loader whose scene is unloaded by something else goes with it.
//
// Switching to any scene but "Main" refreshes the home controller's arena once per switch, when
// a home controller is registered.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "game/shell/CoveredSceneSwitch.h"

namespace Quorvel {

class GameSceneLoader : public engine::Component, public CoveredSceneSwitch {
public:
    static constexpr const char* kHomeSceneName = "Main";

    bool isArenaRefreshed = false;

    // Starts the covered switch to sceneName. An unknown name is refused with an error; a call
    // while a switch is under way is ignored with a warning.
    void LoadScene(const std::string& sceneName);
    // From LoadScene on: the loader is used once and destroys itself at the end.
    bool isSwitching() const { return switching_; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine Switch();
    void RefreshArenaOnce(float progress);
    void OnSceneUnloaded(engine::Scene* scene);

    bool switching_ = false;
    std::shared_ptr<engine::AsyncOperation> unload_;
    engine::Connection unloadedConnection_;
};

}  // namespace Quorvel
