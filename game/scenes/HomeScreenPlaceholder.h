#pragma once
// The home screen until the home controller is built: it shows the wallet's coins, hearts and
// current level and follows the wallet's changes. It has no logic of its own.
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

    void Start() override;

private:
    void Show(ResourceType type, int32_t amount, bool animate);
};

}  // namespace Quorvel
