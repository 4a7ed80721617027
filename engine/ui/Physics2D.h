#pragma once
// Point hit tests against the game world (board pieces): box and circle colliders placed by their
// object's transform. Where colliders overlap, the answer is deterministic: the one whose object's
// sprite draws on top (higher sortingOrder of a renderer on the same object, a SpriteRenderer) first, then the later one in the
// hierarchy. The UI answers first: ask EventSystem::IsPointerOverUI before hitting the world.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    Vec2 offset;  // local units
    // Whether the world point is inside (the collider's own shape; active state is not checked).
    virtual bool OverlapPoint(Vec2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    // Scaled by the larger of the object's world scales.
    bool OverlapPoint(Vec2 world) const override;
};

class Physics2D {
public:
    // Every active, enabled collider containing the point, top-most first.
    static std::vector<Collider2D*> RaycastAll(Vec2 world);
    // The top-most of them, or nullptr.
    static Collider2D* OverlapPoint(Vec2 world);
};

}  // namespace engine
