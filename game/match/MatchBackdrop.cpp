/*
 * Resizes the sprite to the camera's view on each late update; without either reference nothing
 * changes.
 */
#include "game/match/MatchBackdrop.h"

namespace Quorvel {

void MatchBackdrop::LateUpdate() {
    const engine::Camera* cam = camera.get();
    engine::SpriteRenderer* s = sprite.get();
    if (!cam || !s) return;
    const engine::Rect view = cam->viewRect();
    s->size = engine::Vec2{view.width, view.height};
}

}  // namespace Quorvel
