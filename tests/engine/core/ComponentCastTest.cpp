// Component lookups by type remember each concrete type's answer: the remembered answer must stay
// what dynamic_cast gives, for every object of that type, whichever type was asked about first.
#include "engine/core/ComponentCast.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

// An interface beside Component, as layout controllers and pointer handlers are: a cast to it moves
// the pointer, so a remembered address (rather than an offset) would hand out another object's.
struct Sized {
    virtual ~Sized() = default;
    int size = 0;
};
struct Panel : Component {
    std::string label;
};
struct SizedPanel : Panel, Sized {};
struct Plain : Component {};

template <class T>
void ExpectSameAsDynamicCast(Component* c, const char* what) {
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << " (first ask)";
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << " (remembered)";
}

TEST(ComponentCastTest, GivesWhatDynamicCastGivesForEveryObjectOfAType) {
    SizedPanel a, b;
    Panel panel;
    Plain plain;
    for (Component* c : {static_cast<Component*>(&a), static_cast<Component*>(&b), static_cast<Component*>(&panel),
                         static_cast<Component*>(&plain)}) {
        ExpectSameAsDynamicCast<Panel>(c, "down to a base");
        ExpectSameAsDynamicCast<SizedPanel>(c, "down to the concrete type");
        ExpectSameAsDynamicCast<Sized>(c, "across to an interface");
        ExpectSameAsDynamicCast<Component>(c, "to itself");
    }
    // The interface of the second object is its own, not the first one's.
    ASSERT_NE(ComponentCast<Sized>(&b), nullptr);
    ComponentCast<Sized>(&b)->size = 7;
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(b.size, 7);
    EXPECT_EQ(ComponentCast<Panel>(static_cast<Component*>(nullptr)), nullptr);
}

using ComponentLookupTest = TestWorld;

TEST_F(ComponentLookupTest, LookupsByInterfaceFindTheRightComponentOnEachObject) {
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    first.AddComponent<Plain>();
    auto& mine = first.AddComponent<SizedPanel>();
    auto& theirs = second.AddComponent<SizedPanel>();
    EXPECT_EQ(first.GetComponent<Sized>(), static_cast<Sized*>(&mine));
    EXPECT_EQ(second.GetComponent<Sized>(), static_cast<Sized*>(&theirs));
    EXPECT_EQ(second.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(first.GetComponents<Component>().size(), 2u);
    // A component on its way out is no longer found, remembered type or not.
    mine.Destroy();
    EXPECT_EQ(first.GetComponent<Sized>(), nullptr);
    EXPECT_EQ(second.GetComponent<Sized>(), static_cast<Sized*>(&theirs));
}

}  // namespace
}  // namespace engine::test
