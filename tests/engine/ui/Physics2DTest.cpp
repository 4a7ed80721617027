/*
 * Checks point queries on 2D colliders, first on one collider through its own OverlapPoint, then
 * across the scene through Physics2D. The fixture loads an empty scene before a test creates
 * objects. Piece() adds an object with a sprite, which carries the sorting order, and a box
 * collider. Names() turns the hits of RaycastAll into names, so one comparison covers both which
 * colliders were hit and in what order.
 */
#include "engine/ui/Physics2D.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().Register("Board", [](Scene&) {});
        world.scenes().LoadScene("Board");
    }
    GameObject& Piece(std::string name, Vec2 pos, int sortingOrder = 0) {
        GameObject& go = world.CreateObject(std::move(name));
        go.transform().setPosition(pos);
        go.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
        go.AddComponent<BoxCollider2D>();
        return go;
    }
    std::vector<std::string> Names(Vec2 p) {
        std::vector<std::string> out;
        for (Collider2D* c : Physics2D::RaycastAll(p)) out.push_back(c->gameObject().name());
        return out;
    }
    World world;
};

TEST_F(Physics2DTest, BoxAndCircleFollowTheirTransform) {
    GameObject& box = Piece("Box", {2, 3});
    auto& bc = *box.GetComponent<BoxCollider2D>();
    // With the object at (2, 3), this size and offset cover x 1.5 to 3.5 and y 2.5 to 3.5, so
    // (1.4, 3) misses by 0.1.
    bc.size = {2, 1};
    bc.offset = {0.5f, 0};
    struct Case { Vec2 p; bool hit; };
    for (auto c : {Case{{2, 3}, true}, Case{{3.4f, 3.4f}, true}, Case{{1.4f, 3}, false}, Case{{2, 3.6f}, false}})
        EXPECT_EQ(bc.OverlapPoint(c.p), c.hit) << c.p.x << "," << c.p.y;
    box.transform().setLocalRotation(90);  // the long side now runs up
    // The offset turns with the box: it now points up, giving x 1.5 to 2.5 and y 2.5 to 4.5.
    EXPECT_TRUE(bc.OverlapPoint({2, 4.4f}));
    EXPECT_FALSE(bc.OverlapPoint({3.4f, 3}));

    GameObject& round = world.CreateObject("Round");
    auto& cc = round.AddComponent<CircleCollider2D>();
    cc.radius = 1;
    round.transform().setLocalScale({2, 0.5f, 1});
    // Radius 1 times the larger scale 2 gives 2; (1.5, 1.5) is about 2.12 away and misses.
    EXPECT_TRUE(cc.OverlapPoint({0, 1.9f}));  // the larger scale wins
    EXPECT_FALSE(cc.OverlapPoint({1.5f, 1.5f}));
}

TEST_F(Physics2DTest, OverlapsAreOrderedBySortingOrderThenHierarchy) {
    Piece("A", {0, 0}, 0);
    Piece("B", {0, 0}, 0);
    Piece("Top", {0, 0}, 5);
    Piece("Below", {0, 0}, -1);
    Piece("Far", {5, 5}, 9);
    // A and B tie at order 0, and the one created later comes first.
    EXPECT_EQ(Names({0, 0}), (std::vector<std::string>{"Top", "B", "A", "Below"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name(), "Top");
    EXPECT_EQ(Physics2D::OverlapPoint({9, 9}), nullptr);
}

TEST_F(Physics2DTest, DisabledAndInactiveCollidersAreSkipped) {
    GameObject& a = Piece("A", {0, 0});
    GameObject& b = Piece("B", {0, 0});
    b.GetComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(Names({0, 0}), std::vector<std::string>{"A"});
    a.SetActive(false);
    EXPECT_TRUE(Names({0, 0}).empty());
    b.GetComponent<BoxCollider2D>()->setEnabled(true);
    EXPECT_EQ(Names({0, 0}), std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace engine
