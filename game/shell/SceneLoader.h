#pragma once
// The plain scene switch: loads the next scene additively behind the covers the scenes place
// (SceneLoaderTransition), lets it activate once the covers that must finish first have
// finished, waits for the others, then unloads the scene it came from. It has no cover of its own.
//
// It runs on the object "SceneLoader", made in the active scene when there is none; that object
// goes with its scene, and the next switch makes a new one. A single object that never registers:
// it is found by its name.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/shell/SceneLoaderTransition.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class SceneLoader : public SingletonBehavior<SceneLoader> {
public:
    static constexpr const char* kObjectName = "SceneLoader";

    // The covers the running switch still waits for, first one first.
    std::vector<engine::Ref<SceneLoaderTransition>> sceneLoaderTransitions;

    // Switches from the active scene to sceneName. Only scenes of the built-in registry load; an
    // unknown name is refused with an error. A call while a switch is under way is ignored with a
    // warning: the scene being left is already going.
    static void LoadScene(const std::string& sceneName);
    // Makes the object "SceneLoader" now when none exists.
    static void Preload();

    bool isSwitching() const;

private:
    static SceneLoader& FindOrCreate();
    engine::Routine Switch(std::string current, std::string next);
    // Collects the live covers whose NeedToBeDoneBeforeLoad equals beforeLoad.
    void CollectTransitions(bool beforeLoad);
    // Looks at the first cover at the end of each frame; a finished one is destroyed and the next
    // one looked at at once.
    engine::Routine WaitForTransitions();

    engine::RoutineId switch_;
};

}  // namespace Quorvel
