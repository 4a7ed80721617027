#pragma once
// The level chest on the home screen: one chest for every ten levels reached. Chests passed
// without opening merge into one, since opening records the current chest index itself. A tap
// opens the chest, or "LevelChestWindow" with the level still to reach.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class LevelChestButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::Image> BGImage;
    const engine::Sprite* NormalBG = nullptr;
    const engine::Sprite* ActiveBG = nullptr;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> descText;
    engine::Ref<engine::Label> openText;
    engine::Ref<engine::Animator> chestAnimation;  // bool "Play"

    // k = CurrentLevel / LevelChest_LevelCount; 0 without a wallet.
    static int ChestIndex();
    static bool IsChestWaiting();
    // "To open reach level " and the level of the next chest.
    static std::string ReachText();

    void Refresh();
    // Does nothing while a chest dialog is still alive: its grant may not have run yet.
    void OpenChest();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Quorvel
