#pragma once
// Base of everything the world camera draws. The render pipeline draws renderers by sortingOrder,
// then in hierarchy order (scene order, then depth-first pre-order, components in order); inactive
// or disabled ones are skipped.
#include "engine/core/Component.h"

namespace engine {

class Camera;
class RenderDevice;

struct RenderContext {
    RenderDevice& device;
    const Camera& camera;
};

class Renderer : public Component {
public:
    int sortingOrder = 0;

    virtual void Draw(RenderContext& context) = 0;
};

}  // namespace engine
