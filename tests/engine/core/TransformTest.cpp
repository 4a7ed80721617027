// World position, rotation and scale through a parent chain, and re-parenting that keeps them.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

// Absolute tolerance, wide enough for float rounding over a few chained turns and scales.
constexpr float kTol = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// Brings an angle into one turn so that equal directions compare equal: fmod keeps the sign, so
// -30 stays -30 and then becomes 330. Angles just below and just above 0 end up far apart, so
// expected values should stay clear of 0.
float Wrap(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360 : r;
}

// The defaults are the identity pose, so an empty {} in a table means a parent that changes
// nothing.
struct Pose {
    Vec3 position{};
    float rotation = 0;
    Vec3 scale = Vec3::One();
};

void Apply(Transform& t, const Pose& p) {
    t.setLocalPosition(p.position);
    t.setLocalRotation(p.rotation);
    t.setLocalScale(p.scale);
}

// What an object looks like: where three of its local points land in the world.
std::vector<Vec3> Footprint(const Transform& t) {
    // The origin shows the position, the second point the x axis, and the third the y axis and
    // depth together. Comparing points avoids depending on how a pose is split into rotation and
    // scale.
    return {t.TransformPoint({0, 0, 0}), t.TransformPoint({1, 0, 0}), t.TransformPoint({0, 1, 1})};
}

using TransformTest = TestWorld;

TEST_F(TransformTest, WorldPoseUnderRotatedScaledAndMirroredParents) {
    struct Case {
        const char* name;
        Pose grandparent;
        Pose parent;
        Vec3 childLocal;
        Vec3 worldPosition;
        float worldRotation;  // of a child turned 30 degrees locally
    };
    // Scale applies first, then rotation, then position. In "rotated mirror", (1, 0, 0) is
    // mirrored to (-1, 0, 0), turned 90 degrees to (0, -1, 0) and moved to (5, 4, 0). One negative
    // axis reverses the child's turn, giving 90 - 30 = 60; two negative axes cancel out and leave
    // +30. Each parent scales x and y by the same amount, so no skew arises that position,
    // rotation and scale could not express.
    const Case cases[] = {
        {"rotated", {}, {{10, 0, 0}, 90, {1, 1, 1}}, {1, 0, 0}, {10, 1, 0}, 120},
        {"scaled", {}, {{0, 0, 5}, 0, {2, 2, 2}}, {1, 1, 1}, {2, 2, 7}, 30},
        {"mirrored", {}, {{0, 0, 0}, 0, {-1, 1, 1}}, {2, 1, 0}, {-2, 1, 0}, -30},
        {"rotated mirror", {}, {{5, 5, 0}, 90, {-1, 1, 1}}, {1, 0, 0}, {5, 4, 0}, 60},
        {"both axes flipped", {}, {{0, 0, 0}, 0, {-2, -2, 1}}, {1, 0, 0}, {-2, 0, 0}, 30},
        {"two levels", {{1, 0, 0}, 180, {1, 1, 1}}, {{1, 0, 0}, 0, {2, 2, 1}}, {1, 0, 0}, {-2, 0, 0}, 210},
        {"mirror above a mirror", {{0, 0, 0}, 0, {-1, 1, 1}}, {{0, 0, 0}, 45, {1, -1, 1}}, {1, 0, 0},
         {-0.70711f, 0.70711f, 0}, -15},
    };
    for (const Case& c : cases) {
        GameObject& gp = Make("gp");
        GameObject& p = gp.CreateChild("p");
        GameObject& child = p.CreateChild("child");
        Apply(gp.transform(), c.grandparent);
        Apply(p.transform(), c.parent);
        Apply(child.transform(), {c.childLocal, 30, Vec3::One()});

        Transform& t = child.transform();
        ExpectNear(t.position(), c.worldPosition, c.name);
        EXPECT_NEAR(Wrap(t.rotation()), Wrap(c.worldRotation), kTol) << c.name;
        // Position, rotation and lossy scale describe the same placement as the matrix.
        Affine2 rebuilt = Affine2::TRS(t.position(), t.rotation(), t.lossyScale());
        // A mirrored child cannot be rebuilt from a rotation alone, so these points match only if
        // lossyScale carries the negative sign.
        for (Vec3 local : {Vec3{1, 0, 0}, Vec3{0, 2, 1}, Vec3{-3, 1, 0}})
            ExpectNear(rebuilt.Apply(local), t.TransformPoint(local), c.name);
        ExpectNear(t.InverseTransformPoint(t.TransformPoint({3, -2, 4})), {3, -2, 4}, c.name);
    }
}

TEST_F(TransformTest, SettingWorldValuesUnderAParentLandsExactly) {
    GameObject& p = Make("p");
    Apply(p.transform(), {{4, -1, 2}, 135, {-2, 2, 0.5f}});
    Transform& t = p.CreateChild("c").transform();
    t.setPosition({1, 2, 3});
    t.setRotation(10);
    // Read after setRotation as well, so turning the object must not have moved it.
    ExpectNear(t.position(), {1, 2, 3}, "position");
    EXPECT_NEAR(t.rotation(), 10, kTol);
    // A vector ignores the parent's and the object's position, so it equals the difference between
    // two transformed points.
    ExpectNear(t.TransformVector({1, 0, 0}), t.TransformPoint({1, 0, 0}) - t.position(), "vector");
    ExpectNear(t.InverseTransformVector(t.TransformVector({2, 3, 1})), {2, 3, 1}, "vector round trip");
}

TEST_F(TransformTest, ReparentKeepingWorldPoseUnderEachKindOfParent) {
    // A plain shift, a turn with scaling, a mirror, and a turn with both axes flipped. Equal x and
    // y magnitudes matter again: the object's uneven scale (1, 2, 1) could not be kept exactly
    // under a turned parent with uneven scale.
    const Pose parents[] = {
        {{1, 1, 0}, 0, {1, 1, 1}},
        {{-2, 5, 1}, 90, {2, 2, 2}},
        {{0, 0, 0}, 45, {-1, 1, 1}},
        {{3, 0, 0}, -30, {-3, -3, 1}},
    };
    for (const Pose& pose : parents) {
        GameObject& newParent = Make("parent");
        Apply(newParent.transform(), pose);
        GameObject& obj = Make("obj");
        Apply(obj.transform(), {{3, 4, 1}, 30, {1, 2, 1}});
        auto before = Footprint(obj.transform());

        // Keeping the world pose means solving for new local values. Under the second parent, the
        // offset (5, -1, 0) is turned back by 90 degrees and halved to (-0.5, -2.5, 0), with local
        // rotation -60 and local scale (0.5, 1, 0.5).
        obj.SetParent(&newParent, true);
        ASSERT_EQ(obj.parent(), &newParent);
        auto after = Footprint(obj.transform());
        for (size_t i = 0; i < before.size(); ++i) ExpectNear(after[i], before[i], "kept footprint");
        EXPECT_NEAR(Wrap(obj.transform().rotation()), 30, kTol);
        ExpectNear(obj.transform().lossyScale(), {1, 2, 1}, "kept scale");

        obj.SetParent(nullptr, true);  // and back out again
        // Without a parent, local and world values are the same, so the starting numbers must come
        // back.
        ExpectNear(obj.transform().localPosition(), {3, 4, 1}, "back at the root");
        EXPECT_NEAR(Wrap(obj.transform().localRotation()), 30, kTol);
    }
}

TEST_F(TransformTest, ReparentWithoutKeepingWorldKeepsLocalValues) {
    GameObject& newParent = Make("parent");
    Apply(newParent.transform(), {{10, 0, 0}, 90, {2, 2, 1}});
    GameObject& obj = Make("obj");
    Apply(obj.transform(), {{1, 0, 0}, 15, {1, 1, 1}});
    obj.SetParent(&newParent, false);
    ExpectNear(obj.transform().localPosition(), {1, 0, 0}, "local");
    // The untouched local (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved to (10,
    // 2, 0); the rotations add up to 90 + 15 = 105.
    ExpectNear(obj.transform().position(), {10, 2, 0}, "moved with the parent");
    EXPECT_NEAR(obj.transform().rotation(), 105, kTol);
}

}  // namespace
}  // namespace engine::test
