/*
 * Checks the ready-made tweens for transforms: which space they write in, which axes they leave
 * alone, what they are bound to and which ease they get. Most tests start tweens of at most 1 s,
 * let Finish run past their end and compare the resulting transform with exact values. Tests that
 * look at a point midway step the frames themselves.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Vec3;
namespace tween = engine::tween;

class TweensTest : public tweentest::TweenFixture {
protected:
    // Five frames make 1.25 s, one frame more than a 1 s tween needs. A longer tween would still
    // be running when the checks come.
    void Finish() { Frames(5, 0.25); }
};

TEST_F(TweensTest, WorldAndLocalMoves) {
    GameObject& parent = Make("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& world = parent.CreateChild("world");
    GameObject& local = parent.CreateChild("local");
    // Both children get the same numbers, but only this one means world space. Under a parent at x
    // = 10 with scale 2, world {12, 2} is local {(12 - 10) / 2, 2 / 2} = {1, 1}.
    tween::DoMove(world.transform(), {12, 2, 0}, 1);
    tween::DoLocalMove(local.transform(), {12, 2, 0}, 1);
    Finish();
    EXPECT_EQ(world.transform().position(), (Vec3{12, 2, 0}));
    EXPECT_EQ(world.transform().localPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(local.transform().localPosition(), (Vec3{12, 2, 0}));
}

TEST_F(TweensTest, AxisMovesLeaveTheOtherAxes) {
    GameObject& go = Make("ball");
    go.transform().setLocalPosition({0, 0, 5});
    // A sideways drift and a rise at once, as a thrown piece does.
    tween::DoLocalMoveX(go.transform(), 1.5f, 1).SetEase(Ease::Linear);
    tween::DoLocalMoveY(go.transform(), 1, 0.5f).SetEase(Ease::Linear);
    // At 0.5 s x is half of 1.5 and y has finished. Both tweens write to the same position, so
    // each must keep the other's axis as it finds it, along with the z of 5.
    Frames(2, 0.25);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{0.75f, 1, 5}));
    Frames(2, 0.25);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{1.5f, 1, 5}));

    GameObject& w = Make("w");
    tween::DoMoveY(w.transform(), -10, 1);
    tween::DoMoveZ(w.transform(), 3, 1);
    Finish();
    EXPECT_EQ(w.transform().position(), (Vec3{0, -10, 3}));
}

TEST_F(TweensTest, RelativeMoveGoesBy) {
    GameObject& go = Make("piece");
    go.transform().setLocalPosition({2, 2, 0});
    // The ends count from the starting position: x becomes 2 + 1 = 3 and y becomes 2 - 1 = 1. The
    // vector move asks for no change in y, and that must not undo the separate y move.
    tween::DoLocalMove(go.transform(), {1, 0, 0}, 1).SetRelative();
    tween::DoLocalMoveY(go.transform(), -1, 1).SetRelative();
    Finish();
    EXPECT_EQ(go.transform().localPosition(), (Vec3{3, 1, 0}));
}

TEST_F(TweensTest, ScaleAndRotate) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& c = Make("c");
    // A single number scales all three axes, z included.
    tween::DoScale(a.transform(), 1.2f, 1);
    tween::DoScale(b.transform(), Vec3{1.1f, 0.9f, 1}, 1);
    tween::DoScaleY(c.transform(), 0.7f, 1);
    tween::DoLocalRotate(a.transform(), 45, 1);
    GameObject& child = b.CreateChild("child");
    b.transform().setLocalRotation(30);
    // The target angle is in world space. The parent is turned by 30, so the child ends at 90 - 30
    // = 60 locally.
    tween::DoRotate(child.transform(), 90, 1);
    Finish();
    EXPECT_EQ(a.transform().localScale(), (Vec3{1.2f, 1.2f, 1.2f}));
    EXPECT_EQ(b.transform().localScale(), (Vec3{1.1f, 0.9f, 1}));
    EXPECT_EQ(c.transform().localScale(), (Vec3{1, 0.7f, 1}));
    EXPECT_FLOAT_EQ(a.transform().localRotation(), 45);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);
    EXPECT_FLOAT_EQ(child.transform().localRotation(), 60);
}

TEST_F(TweensTest, ShortcutsAreBoundAndTaggedByProperty) {
    GameObject& go = Make("piece");
    struct Case {
        const char* name;
        engine::TweenHandle handle;
        std::string_view property;
    };
    // No frame is stepped, so all six tweens are alive together; starting one does not replace an
    // earlier one on the same property.
    const Case cases[] = {
        {"move", tween::DoMove(go.transform(), {1, 1, 0}, 1), tween::property::Position},
        {"local move y", tween::DoLocalMoveY(go.transform(), 1, 1), tween::property::Position},
        {"shake", tween::DoShakePosition(go.transform(), 1), tween::property::Position},
        {"scale x", tween::DoScaleX(go.transform(), 2, 1), tween::property::Scale},
        {"rotate", tween::DoRotate(go.transform(), 2, 1), tween::property::Rotation},
        {"fade", tween::DoFade(&go, [] { return 1.0f; }, [](float) {}, 0, 1), tween::property::Alpha},
    };
    for (const Case& c : cases) {
        // An assertion, because the next lines dereference the pointer.
        ASSERT_NE(c.handle.get(), nullptr) << c.name;
        EXPECT_EQ(c.handle.get()->id(), c.property) << c.name;
        // Tweens started from a transform are still bound to its game object, which is what lets a
        // kill by game object find them.
        EXPECT_TRUE(c.handle.get()->target() == engine::Ref<engine::Object>(&go)) << c.name;
    }
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
    GameObject& go = Make("piece");
    // No ease is set here. At half time a linear tween would show 0.5, so 0.75 can be told apart
    // from it.
    tween::DoLocalMoveX(go.transform(), 1, 1);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0.75f);  // 1 - (1 - 0.5)^2
}

}  // namespace
