/*
 * Hides its own object at start while the player's level is below CrownActiveLevel; a missing
 * wallet counts as level 0.
 */
#include "game/home/CrownButton.h"

#include "engine/core/GameObject.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

void CrownButton::Start() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int level = wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0;
    if (level < Game_Config::CrownActiveLevel) gameObject().SetActive(false);
}

}  // namespace Quorvel
