/*
 * Exercises a pool that keeps switched-off copies of templates in lists keyed by object name. The
 * fixture registers two templates; the tests then pass copies through GetInstance and
 * StoreInstance and tell them apart by pointer. Stored copies are counted under the name that
 * GeneratePrefabInstancesName builds, because a fresh copy carries that name and is filed under
 * it. The rest covers preloading under a parent, copies that were renamed, forgotten or destroyed,
 * and unknown template names.
 */
#include "game/shell/ObjectsPool.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"

namespace Quorvel::testing {
namespace {

class ObjectsPoolTest : public ShellUiTest {
protected:
    ObjectsPoolTest() {
        // Spark gets an offset position and a child so that a real copy can be told from an empty
        // object: later tests look for {1, 2, 0} and for Glow.
        world->templates().Register("Spark", [](engine::GameObject& root) {
            root.transform().setPosition({1, 2, 0});
            root.CreateChild("Glow");
        });
        world->templates().Register("Smoke", [](engine::GameObject&) {});
    }
    static std::string PoolName(const std::string& t) { return ObjectsPool::GeneratePrefabInstancesName(t); }
};

TEST_F(ObjectsPoolTest, HandsOutStoredCopiesOldestFirstThenMakesNewOnes) {
    engine::GameObject* a = ObjectsPool::GetInstance("Spark");
    engine::GameObject* b = ObjectsPool::GetInstance("Spark");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The order of storing matters: a goes in before b, so the calls below must return a first and
    // then b.
    ObjectsPool::StoreInstance(*a);
    ObjectsPool::StoreInstance(*b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(ObjectsPool::StoredCount(PoolName("Spark")), 2u);

    EXPECT_EQ(ObjectsPool::GetInstance("Spark"), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(ObjectsPool::GetInstance("Spark"), b);
    // Both stored copies are out again, so this third call has to build a new object.
    engine::GameObject* c = ObjectsPool::GetInstance("Spark");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_NE(c->FindChild("Glow"), nullptr) << "a full copy of the template";
}

TEST_F(ObjectsPoolTest, CopiesAreNamedAfterTheirTemplateAndItsId) {
    const std::string spark = PoolName("Spark");
    const std::string smoke = PoolName("Smoke");
    // With a start position of 0, rfind can match only at index 0, so this checks that the name
    // begins with "Spark".
    EXPECT_EQ(spark.rfind("Spark", 0), 0u);
    EXPECT_EQ(spark.substr(spark.size() - 6), "(Pool)");
    // "Spark" fills indexes 0 to 4, so substr(5) starts at the id, and stoi stops at the
    // parenthesis: "Spark12(Pool)" would give 12.
    EXPECT_GT(std::stoi(spark.substr(5)), 0) << "the id sits between the name and the ending: " << spark;
    EXPECT_EQ(PoolName("Spark"), spark) << "stable";
    // Both template names have five letters, so substr(5) cuts off exactly the name from either
    // one and leaves the id and the ending to compare.
    EXPECT_NE(spark.substr(5), smoke.substr(5)) << "templates have distinct ids";
    EXPECT_EQ(ObjectsPool::GetInstance("Spark")->name(), spark);

    // Lists are per template: a Smoke copy never comes back as a Spark.
    engine::GameObject* s = ObjectsPool::GetInstance("Smoke");
    ObjectsPool::StoreInstance(*s);
    EXPECT_NE(ObjectsPool::GetInstance("Spark"), s);
    EXPECT_EQ(ObjectsPool::GetInstance("Smoke"), s);
}

TEST_F(ObjectsPoolTest, PreLoadStoresInactiveCopiesUnderTheParent) {
    engine::GameObject& holder = world->CreateObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    ObjectsPool::PreLoadInstances("Spark", 2, &holder);
    EXPECT_EQ(ObjectsPool::StoredCount(PoolName("Spark")), 2u);
    // ASSERT rather than EXPECT, because the lines below index child(0).
    ASSERT_EQ(holder.childCount(), 2u);
    EXPECT_FALSE(holder.child(0)->activeSelf());
    // The holder stands at {10, 0, 0}. Had {1, 2, 0} been taken as a local position, the copy
    // would be at {11, 2, 0} in the world.
    EXPECT_EQ(holder.child(0)->transform().position(), (engine::Vec3{1, 2, 0})) << "world position kept";

    const size_t lists = ObjectsPool::ListCount();
    // Smoke is not used earlier in this test, so even an empty list made for it would raise
    // ListCount.
    ObjectsPool::PreLoadInstances("Smoke", 0);
    ObjectsPool::PreLoadInstances("Smoke", -3);
    EXPECT_EQ(ObjectsPool::ListCount(), lists) << "nothing made, no list added";

    engine::GameObject& other = world->CreateObject("Other");
    engine::GameObject* first = ObjectsPool::GetInstance("Spark", &other);
    EXPECT_EQ(first->parent(), &other);
    EXPECT_EQ(first->transform().position(), (engine::Vec3{1, 2, 0}));
    engine::GameObject* second = ObjectsPool::GetInstance("Spark");
    EXPECT_EQ(second->parent(), &holder) << "without a parent a reused copy stays where it was";
}

TEST_F(ObjectsPoolTest, ARenamedCopyIsFiledUnderItsNewName) {
    engine::GameObject* a = ObjectsPool::GetInstance("Spark");
    // Storing goes by the object's current name, so the rename takes the copy out of reach of
    // GetInstance("Spark").
    a->setName("Renamed");
    ObjectsPool::StoreInstance(*a);
    EXPECT_EQ(ObjectsPool::StoredCount("Renamed"), 1u);
    EXPECT_NE(ObjectsPool::GetInstance("Spark"), a);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(ObjectsPoolTest, ClearForgetsAndDestroyedCopiesAreReplaced) {
    engine::GameObject* a = ObjectsPool::GetInstance("Spark");
    ObjectsPool::StoreInstance(*a);
    // Clear drops the entries but leaves the objects alive. Because a still exists, a new object
    // cannot share its address, and comparing the pointers is meaningful.
    ObjectsPool::Clear();
    engine::GameObject* fresh = ObjectsPool::GetInstance("Spark");
    EXPECT_NE(fresh, a);
    EXPECT_FALSE(a->activeSelf()) << "forgotten, not destroyed";
    EXPECT_FALSE(a->IsDestroying());

    // A stored copy that went with its scene: the head entry is dropped and a new copy made.
    engine::GameObject* later = ObjectsPool::GetInstance("Spark");
    // fresh is stored first and so becomes the head of the list, the entry that is about to die.
    ObjectsPool::StoreInstance(*fresh);
    ObjectsPool::StoreInstance(*later);
    // The reference turns false once its object is gone, so the destruction can be confirmed
    // without touching the raw pointer, which dangles after the step.
    engine::Ref<engine::GameObject> dead(fresh);
    fresh->Destroy();
    Step();
    ASSERT_FALSE(dead);
    // The list now holds the dead entry and then later. This call uses up only the dead one and
    // builds a copy in its place; it does not skip ahead to later.
    engine::GameObject* replaced = ObjectsPool::GetInstance("Spark");
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, later) << "one entry per call: the head was replaced, the next stays";
    EXPECT_EQ(replaced->name(), PoolName("Spark"));
    EXPECT_TRUE(replaced->activeSelf());
    EXPECT_EQ(ObjectsPool::GetInstance("Spark"), later);
}

TEST_F(ObjectsPoolTest, AnUnknownTemplateGivesNothing) {
    LogRecorder log;
    EXPECT_EQ(ObjectsPool::GetInstance("Nope"), nullptr);
    ObjectsPool::PreLoadInstances("Nope", 3);
    EXPECT_EQ(ObjectsPool::StoredCount(PoolName("Nope")), 0u);
    EXPECT_GE(log.Errors("Nope"), 1);
}

}  // namespace
}  // namespace Quorvel::testing
