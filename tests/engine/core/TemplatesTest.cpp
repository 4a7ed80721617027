// Named builders of object trees.
#include "engine/core/Templates.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

// Reads its tree in Awake: the whole template must be built by then.
struct ChildCounter : Component {
    size_t childrenAtAwake = 0;
    Vec3 positionAtAwake;
    void Awake() override {
        childrenAtAwake = gameObject().childCount();
        positionAtAwake = transform().position();
    }
};

class TemplatesTest : public TestWorld {
protected:
    TemplatesTest() {
        // The fixture itself is captured, because the builder runs later, on each Instantiate, and
        // writes through Record into this fixture's log.
        world.templates().Register("Piece", [this](GameObject& root) {
            root.AddComponent<ChildCounter>();
            Record(root);
            Record(root.CreateChild("Glow"));
            // Left without a Recorder, so it counts toward childrenAtAwake but adds no line to the
            // log.
            root.CreateChild("Shadow");
        });
    }
};

TEST_F(TemplatesTest, InstanceWakesOnceTheWholeTreeIsBuiltAndPlaced) {
    GameObject& board = Make("Board");
    board.transform().setLocalPosition({10, 0, 0});
    board.transform().setLocalRotation(90);

    // The pose is in world space here. Read as local to the board, (12, 3) would turn to (-3, 12)
    // and land at (7, 12), so the checks below tell the two readings apart.
    GameObject* piece = world.templates().Instantiate("Piece", &board, {12, 3, 0}, 45);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name(), "Piece");
    EXPECT_EQ(piece->parent(), &board);
    // Parent first, and each object gets both of its hooks before the next object wakes.
    EXPECT_EQ(log, (HookLog{"Awake:Piece", "OnEnable:Piece", "Awake:Glow", "OnEnable:Glow"}));
    auto* counter = piece->GetComponent<ChildCounter>();
    EXPECT_EQ(counter->childrenAtAwake, 2u);
    EXPECT_NEAR(counter->positionAtAwake.x, 12, 1e-4);
    EXPECT_NEAR(counter->positionAtAwake.y, 3, 1e-4);
    EXPECT_NEAR(piece->transform().rotation(), 45, 1e-4);

    // The last argument false makes the pose local: (1, 0, 0) turned by the board's 90 degrees is
    // (0, 1, 0), and the board's position moves it to (10, 1, 0).
    GameObject* local = world.templates().Instantiate("Piece", &board, {1, 0, 0}, 10, false);
    EXPECT_NEAR(local->transform().localRotation(), 10, 1e-4);
    EXPECT_NEAR(local->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(local->transform().position().y, 1, 1e-4);
}

TEST_F(TemplatesTest, RootInstanceLandsInTheActiveSceneAndUnknownNamesGiveNothing) {
    GameObject* piece = world.templates().Instantiate("Piece");
    ASSERT_NE(piece, nullptr);
    // With no parent given, the piece belongs to "Main", which the TestWorld constructor loaded.
    EXPECT_EQ(piece->scene(), world.scenes().activeScene());
    EXPECT_EQ(piece->parent(), nullptr);
    EXPECT_TRUE(world.templates().Has("Piece"));
    EXPECT_FALSE(world.templates().Has("Ghost"));
    EXPECT_EQ(world.templates().Instantiate("Ghost"), nullptr);
    EXPECT_EQ(world.templates().Instantiate("Ghost", nullptr, {1, 1, 0}), nullptr);
    // A lookup that fails must not leave the world in its building state.
    EXPECT_FALSE(world.building());
}

TEST_F(TemplatesTest, TemplatesPlacedByASceneBuilderWakeWithTheScene) {
    // Objects made inside a scene builder wait for it to return. That is why "built" comes first
    // in the log, followed by the hooks in creation order, with the template's tree between its
    // neighbours.
    world.scenes().Register("Level", [&](Scene& s) {
        Record(s.CreateObject("Before"));
        world.templates().Instantiate("Piece");
        Record(s.CreateObject("After"));
        log.push_back("built");
    });
    world.scenes().LoadScene("Level");
    EXPECT_EQ(log, (HookLog{"built", "Awake:Before", "OnEnable:Before", "Awake:Piece", "OnEnable:Piece", "Awake:Glow",
                            "OnEnable:Glow", "Awake:After", "OnEnable:After"}));
}

}  // namespace
}  // namespace engine::test
