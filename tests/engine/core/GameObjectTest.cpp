// The scene graph: children, sibling order, search, components by type, re-parenting.
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

// The label tells the components apart in the expected lists. Circle derives from Shape, so a
// query for Shape has to return both types.
struct Shape : Component {
    explicit Shape(std::string n = "") : label(std::move(n)) {}
    std::string label;
};
struct Circle : Shape {
    using Shape::Shape;
};
// Unrelated to Shape, so queries for Shape must leave it out.
struct Other : Component {};

std::vector<std::string> Labels(const std::vector<Shape*>& shapes) {
    std::vector<std::string> out;
    for (auto* s : shapes) out.push_back(s->label);
    return out;
}

// Reads the children by index, so a test can compare the complete sibling order and not just one
// position.
std::vector<std::string> ChildNames(const GameObject& g) {
    std::vector<std::string> out;
    for (size_t i = 0; i < g.childCount(); ++i) out.push_back(g.child(i)->name());
    return out;
}

using GameObjectTest = TestWorld;

TEST_F(GameObjectTest, SiblingIndexMovesWithinTheParent) {
    GameObject& root = Make("Root");
    for (const char* n : {"a", "b", "c", "d"}) root.CreateChild(n);
    GameObject& c = *root.FindChild("c");
    EXPECT_EQ(c.siblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a", "b", "d"}));
    c.SetAsLastSibling();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "d", "c"}));
    // Starting from a, b, d, c, the object is taken out and put back at index 1, which gives a, c,
    // b, d.
    c.SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c", "b", "d"}));
    c.SetSiblingIndex(99);  // clamped
    EXPECT_EQ(c.siblingIndex(), 3);
    // Roots have sibling indices too: Root holds 0, so the next root gets 1.
    EXPECT_EQ(Make("Second root").siblingIndex(), 1);
}

TEST_F(GameObjectTest, FindByPathNameAndActiveState) {
    GameObject& ui = Make("UI");
    GameObject& panel = ui.CreateChild("Panel");
    GameObject& hiddenButton = panel.CreateChild("Button");
    hiddenButton.SetActive(false);
    GameObject& shownButton = ui.CreateChild("Other").CreateChild("Button");

    // A slash steps down one level, and the lookup finds the button although it is inactive.
    EXPECT_EQ(ui.FindChild("Panel/Button"), &hiddenButton);
    EXPECT_EQ(ui.FindChild("Panel/Missing"), nullptr);
    // An empty path stands for the object the search starts from.
    EXPECT_EQ(ui.FindChild(""), &ui);
    EXPECT_EQ(ui.FindInChildren("Button"), &hiddenButton);  // any state, depth first
    // The world search skips the inactive one and keeps looking in the same tree.
    EXPECT_EQ(world.Find("Button"), &shownButton);
    // No frame is stepped after this: the search must ignore a destroyed object at once, and the
    // other button is still inactive, so nothing is left to find.
    shownButton.Destroy();
    EXPECT_EQ(world.Find("Button"), nullptr);
    EXPECT_EQ(world.Find("Nobody"), nullptr);
}

TEST_F(GameObjectTest, ComponentsByTypeIncludeDerivedInAStableDepthFirstOrder) {
    // The tree holds one case for each filter: a component of another type, a derived type, an
    // inactive object and a destroyed component next to a live one.
    GameObject& root = Make("Root");
    root.AddComponent<Shape>("root-shape");
    root.AddComponent<Other>();
    root.AddComponent<Circle>("root-circle");
    GameObject& left = root.CreateChild("Left");
    left.AddComponent<Circle>("left");
    GameObject& hidden = left.CreateChild("Hidden");
    hidden.AddComponent<Shape>("hidden");
    hidden.SetActive(false);
    GameObject& right = root.CreateChild("Right");
    Shape& doomed = right.AddComponent<Shape>("doomed");
    right.AddComponent<Shape>("right");
    doomed.Destroy();

    EXPECT_EQ(Labels(root.GetComponents<Shape>()), (std::vector<std::string>{"root-shape", "root-circle"}));
    // An object's own components come first, in the order they were added, then each child's
    // subtree. The inactive object is skipped, and so is the destroyed component, even before the
    // frame ends.
    EXPECT_EQ(Labels(root.GetComponentsInChildren<Shape>()),
              (std::vector<std::string>{"root-shape", "root-circle", "left", "right"}));
    // The flag admits inactive objects only; the destroyed component stays out.
    EXPECT_EQ(Labels(root.GetComponentsInChildren<Shape>(true)),
              (std::vector<std::string>{"root-shape", "root-circle", "left", "hidden", "right"}));
    EXPECT_EQ(root.GetComponent<Circle>()->label, "root-circle");
    EXPECT_EQ(left.GetComponentInChildren<Shape>()->label, "left");
    // The activity filter applies to the starting object as well, so an inactive one does not find
    // its own component unless the flag is set.
    EXPECT_EQ(hidden.GetComponentInChildren<Shape>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Shape>(true)->label, "hidden");
    // The upward search works from an inactive object. Hidden has a plain Shape, so the nearest
    // Circle is the one on Left, and Other is found only at the root.
    EXPECT_EQ(hidden.GetComponentInParent<Circle>()->label, "left");
    EXPECT_EQ(hidden.GetComponentInParent<Other>(), root.GetComponent<Other>());

    // The search over the whole world follows the same order and filters as the one from the root.
    auto all = world.FindObjectsOfType<Shape>();
    EXPECT_EQ(Labels(all), (std::vector<std::string>{"root-shape", "root-circle", "left", "right"}));
    EXPECT_EQ(world.FindObjectOfType<Circle>()->label, "root-circle");
}

TEST_F(GameObjectTest, ReparentingRefusesCyclesAndFollowsActivation) {
    GameObject& a = Make("A");
    GameObject& b = a.CreateChild("B");
    // B is a child of A, so this would close a loop. The call reports false and leaves the tree as
    // it was.
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_EQ(a.parent(), nullptr);

    GameObject& shelf = Make("Shelf");
    shelf.SetActive(false);
    Record(b);
    // Clearing drops the wake and enable entries, so that the log holds only what re-parenting
    // causes.
    log.clear();
    // B itself stays switched on, but an inactive parent makes it inactive, so OnDisable runs
    // before SetParent returns. Moving it out again brings OnEnable and no second Awake.
    EXPECT_TRUE(b.SetParent(&shelf));
    EXPECT_EQ(log, (HookLog{"OnDisable:B"}));
    EXPECT_EQ(shelf.child(0), &b);
    EXPECT_EQ(a.childCount(), 0u);
    EXPECT_TRUE(b.SetParent(nullptr));
    EXPECT_EQ(log, (HookLog{"OnDisable:B", "OnEnable:B"}));
    EXPECT_EQ(b.siblingIndex(), 2);  // a root of the scene after A and Shelf
}

TEST_F(GameObjectTest, ReparentingAcrossADestroyKeepsTheDestroyExact) {
    GameObject& doomed = Make("Doomed");
    GameObject& rescued = doomed.CreateChild("Rescued");  // destroyed with its parent: stays destroyed
    GameObject& keeper = Make("Keeper");
    GameObject& joiner = Make("Joiner");
    // Handles are needed because the plain references dangle once the step has freed the objects.
    Ref<GameObject> rescuedRef(&rescued), joinerRef(&joiner), keeperRef(&keeper);
    doomed.Destroy();
    // The move comes too late: Destroy has already taken in the child, so the new parent must end
    // up with no children instead of a freed one.
    rescued.SetParent(&keeper);
    joiner.SetParent(&doomed);  // joins a doomed tree: goes with it
    EXPECT_TRUE(joiner.IsDestroying());
    world.Step(1.0 / 60);
    EXPECT_FALSE(rescuedRef);
    EXPECT_FALSE(joinerRef);
    ASSERT_TRUE(keeperRef);
    EXPECT_EQ(keeper.childCount(), 0u);
}

}  // namespace
}  // namespace engine::test
