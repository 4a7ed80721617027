// Generation-checked handles.
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

struct Base : Component {};
struct Derived : Base {};

using RefTest = TestWorld;

TEST_F(RefTest, HandleReadsAbsentOnceTheFrameOfTheDestroyEnds) {
    GameObject& go = Make("Target");
    Derived& comp = go.AddComponent<Derived>();
    Ref<GameObject> object(&go);
    // The handle is typed to the base class but made from a derived component, so it also covers
    // the upcast.
    Ref<Base> component(&comp);
    EXPECT_TRUE(object.IsAlive());

    go.Destroy();
    // Still readable for the rest of the frame, but no longer "alive".
    ASSERT_TRUE(object);
    EXPECT_EQ(object->name(), "Target");
    EXPECT_FALSE(object.IsAlive());
    EXPECT_TRUE(component && component->IsDestroying());

    world.Step(1.0 / 60);
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    // A dead handle equals nullptr although it still carries its old slot and generation.
    EXPECT_TRUE(object == nullptr);
    EXPECT_FALSE(component);
}

TEST_F(RefTest, ReusedSlotDoesNotReviveAnOldHandle) {
    GameObject& first = Make("First");
    Ref<GameObject> old(&first);
    first.Destroy();
    // The step is what frees the slot; after Destroy alone the object would still occupy it.
    world.Step(1.0 / 60);

    // The slot freed last is handed out next; only the generation tells the two apart.
    GameObject& second = Make("Second");
    Ref<GameObject> fresh(&second);
    EXPECT_EQ(fresh.slot(), old.slot());
    EXPECT_NE(fresh.generation(), old.generation());
    EXPECT_FALSE(old);
    // Comparing slots alone would call these equal, so equality has to take the generation into
    // account.
    EXPECT_FALSE(old == fresh);
    EXPECT_EQ(fresh.get(), &second);
}

TEST_F(RefTest, ConversionsKeepIdentityAlsoWhenDead) {
    GameObject& go = Make("Holder");
    Derived& d = go.AddComponent<Derived>();
    Ref<Derived> derived(&d);
    Ref<Component> up = derived;
    EXPECT_EQ(up.get(), static_cast<Component*>(&d));
    EXPECT_EQ(up.As<Derived>().get(), &d);
    // This component really is a Base, so the downcast gives an empty handle and not a mistyped
    // pointer.
    EXPECT_FALSE(Ref<Component>(&go.AddComponent<Base>()).As<Derived>());  // wrong type: absent

    d.Destroy();
    world.Step(1.0 / 60);
    // The object is already freed, so the conversion cannot look at it; it has to carry slot and
    // generation over as they are.
    Ref<Base> converted = derived;  // made from a dead handle
    EXPECT_FALSE(converted);
    EXPECT_EQ(converted.slot(), derived.slot());
    EXPECT_EQ(converted.generation(), derived.generation());
    // A handle made from nothing reads as absent.
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(RefTest, InstanceIdsAreUniqueAmongLiveAndFreedObjects) {
    std::set<int32_t> ids;
    for (int i = 0; i < 50; ++i) {
        GameObject& go = Make("n");
        ids.insert(go.GetInstanceID());
        ids.insert(go.AddComponent<Base>().GetInstanceID());
        // Every second object is freed by the step below, so later ones can take over its slot.
        // Their ids must still be new: 50 rounds with one object and one component each make 100.
        if (i % 2) go.Destroy();
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
}  // namespace engine::test
