#pragma once
// Gives an image one picture of a list, chosen uniformly at random when it wakes. An empty list
// leaves the image as it is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Quorvel {

class RandomImage : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    std::vector<const engine::Sprite*> sprites;

    void Awake() override;
};

}  // namespace Quorvel
