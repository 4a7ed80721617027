/*
 * Answers which colliders lie under a world point. Each shape tests the point itself through its
 * object's transform, and RaycastAll keeps the hits among active, enabled colliders and sorts them
 * front to back. OverlapPoint takes the first entry of that list, so both queries agree on the
 * winner.
 */
#include "engine/ui/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // In local space the box is axis-aligned whatever the object's rotation and scale.
    Vec2 local = transform().InverseTransformPoint(world).xy() - offset;
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = transform().lossyScale();
    // Absolute values keep a mirrored object from getting a negative radius: 0.5 at scale (-2, 1)
    // gives 1.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    Vec2 centre = transform().TransformPoint(offset).xy();
    return Vec2::Distance(world, centre) <= r;
}

std::vector<Collider2D*> Physics2D::RaycastAll(Vec2 world) {
    struct Hit {
        Collider2D* collider;
        int sortingOrder;
        size_t order;  // hierarchy order
    };
    std::vector<Hit> hits;
    if (!World::HasCurrent()) return {};
    auto all = World::Current().FindObjectsOfType<Collider2D>();
    for (size_t i = 0; i < all.size(); ++i) {
        Collider2D* c = all[i];
        if (!c->isActiveAndEnabled() || !c->OverlapPoint(world)) continue;
        auto* sr = c->GetComponent<Renderer>();
        hits.push_back({c, sr ? sr->sortingOrder : 0, i});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // The search index differs for each hit, so no two compare equal and std::sort, which is
        // not stable, still gives one fixed order.
        return a.order > b.order;
    });
    std::vector<Collider2D*> out;
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    auto hits = RaycastAll(world);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
