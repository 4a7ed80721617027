#pragma once
// The arena picture of the home screen: shows the picture of the wallet's CurrentArena and keeps
// it in ArenaSprite, which the match reads for its background. An arena number outside the list
// leaves both unchanged.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

class Arena : public engine::Component {
public:
    static constexpr int kPictureCount = 3;

    engine::Ref<engine::Image> arenaImage;
    // Picture k stands for arena k + 1.
    std::vector<const engine::Sprite*> arenas;
    static inline const engine::Sprite* ArenaSprite = nullptr;

    // The generated arena pictures ("arena_1" ...), registered with the sprite atlas once.
    static std::vector<const engine::Sprite*> Pictures();

    void Refresh();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Quorvel
