/*
 * Puts a randomly indexed sprite on the image at wake-up, after ruling out an unset image and an
 * empty list.
 */
#include "game/shell/RandomImage.h"

#include "engine/core/Random.h"

namespace Quorvel {

void RandomImage::Awake() {
    if (!image || sprites.empty()) return;
    image->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}

}  // namespace Quorvel
