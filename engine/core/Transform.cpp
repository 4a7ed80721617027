/*
 * Derives world placement from local values by recursing up the parent chain on each call. Nothing
 * is cached, so a parent's change shows at once and cost grows with depth.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Two negative axes amount to a half turn, not a mirror, so (-1, -1) gives false and (-1, 1) true.
bool FlipsHandedness(Vec3 s) { return (s.x < 0) != (s.y < 0); }
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Affine2 Transform::localToWorld() const {
    Affine2 local = Affine2::TRS(localPosition_, localRotation_, localScale_);
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->localToWorld().Apply(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->worldToLocal().Apply(world) : world;
}

bool Transform::mirrored() const {
    Transform* p = parent();
    // Inequality acts as exclusive or: a mirrored child under a mirrored parent comes out
    // unmirrored.
    return FlipsHandedness(localScale_) != (p && p->mirrored());
}

float Transform::rotation() const {
    Transform* p = parent();
    if (!p) return localRotation_;
    return p->rotation() + (p->mirrored() ? -localRotation_ : localRotation_);
}

void Transform::setRotation(float worldDeg) {
    Transform* p = parent();
    if (!p) {
        localRotation_ = worldDeg;
        return;
    }
    float turn = worldDeg - p->rotation();
    // Under a mirrored parent at 30, asking for 50 stores -20, which rotation() reads back as 30 +
    // 20.
    localRotation_ = p->mirrored() ? -turn : turn;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    if (!p) return localScale_;
    Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

}  // namespace engine
