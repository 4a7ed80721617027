#include "game/shell/GameConfigUpdater.h"

#include <typeinfo>

#include "engine/core/World.h"

namespace Quorvel {

void GameConfigUpdater::Start() {
    world().scenes().DontDestroyOnLoad(gameObject());
    for (const RemoteField& field : RemoteFields()) {
        // Only the typed kinds take part; a plain RemoteConfig carries no value to apply.
        if (!field.value || typeid(*field.value) == typeid(RemoteConfig)) continue;
        configs[field.name] = field.value;
    }
}

}  // namespace Quorvel
