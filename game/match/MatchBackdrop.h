#pragma once
// The match background: a sprite on the camera's object, kept exactly the size of the camera's
// view (which changes with each board the camera frames). Sized to the view, it costs one screen
// of pixels to draw whatever the board.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvel {

class MatchBackdrop : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SpriteRenderer> sprite;

    void LateUpdate() override;
};

}  // namespace Quorvel
