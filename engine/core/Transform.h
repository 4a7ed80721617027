#pragma once
// Position, z rotation (degrees) and scale of a game object relative to its parent.
//
// World rotation follows the handedness of the parent chain: under a mirrored parent (an odd
// number of negative scale axes) a positive local turn shows as a negative world turn, so that
// position, rotation and lossyScale together describe what the object looks like.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float deg) { localRotation_ = deg; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDeg);
    // Product of the scales up the chain (exact unless a rotated parent is scaled unevenly).
    Vec3 lossyScale() const;
    // True when the world axes of this object are mirrored.
    bool mirrored() const;

    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocal().Apply(world); }
    // Directions and offsets: rotation and scale, no translation.
    Vec3 TransformVector(Vec3 local) const { return localToWorld().ApplyVector(local); }
    Vec3 InverseTransformVector(Vec3 world) const { return worldToLocal().ApplyVector(world); }

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
