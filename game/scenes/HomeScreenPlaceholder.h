#pragma once
// The home screen until the home controller is built: it shows the wallet's coins, hearts and
// current level and follows the wallet's changes; its play button opens the start dialog.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/shell/AnimatedNumberBox.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

class HomeScreenPlaceholder : public engine::Component {
public:
    engine::Ref<AnimatedNumberBox> coins;
    engine::Ref<AnimatedNumberBox> hearts;
    engine::Ref<engine::Label> level;

    // The play button: offers the level in the start dialog, which enters the match.
    void PlayCurrentLevel();

    void Start() override;

private:
    void Show(ResourceType type, int32_t amount, bool animate);
};

}  // namespace Quorvel
