// Hook order of components: wake, enable, first frame, updates, disable, destroy.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

using Lifecycle = TestWorld;

TEST_F(Lifecycle, SceneBuildWakesInCreationOrderOnceTheTreeIsBuilt) {
    world.scenes().Register("Level", [&](Scene& s) {
        GameObject& a = s.CreateObject("A");
        // Passing true makes the recorder log Update and LateUpdate as well; without it only the
        // other hooks appear.
        Record(a, true);
        Record(a.CreateChild("B"), true);
        Record(s.CreateObject("C"), true);
        log.push_back("built");
    });
    world.scenes().LoadScene("Level");
    world.Step(1.0 / 60);
    // No object wakes until the builder has returned. Awake and OnEnable then run as a pair for
    // each object, whereas Start, Update and LateUpdate each pass over all objects before the next
    // phase begins.
    EXPECT_EQ(log, (HookLog{"built", "Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B", "Awake:C", "OnEnable:C",
                            "Start:A", "Start:B", "Start:C", "Update:A", "Update:B", "Update:C", "LateUpdate:A",
                            "LateUpdate:B", "LateUpdate:C"}));
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStartsAtTheNextFrame) {
    // Outside a scene build the object wakes as soon as the component is added, so Awake and
    // OnEnable are logged before the first frame.
    Recorder& a = Record(Make("A"), true);
    bool spawned = false;
    a.onUpdate = [&](Recorder&) {
        // Without this guard each frame would create another object.
        if (spawned) return;
        spawned = true;
        Record(Make("M"), true);
    };
    world.StepFrames(2);
    // M wakes inside A's Update, but it gets no Start in that frame and therefore neither Update
    // nor LateUpdate. In the second frame it takes part in each phase after A.
    EXPECT_EQ(log, (HookLog{"Awake:A", "OnEnable:A",                                          // made
                            "Start:A", "Update:A", "Awake:M", "OnEnable:M", "LateUpdate:A",  // frame 1
                            "Start:M", "Update:A", "Update:M", "LateUpdate:A", "LateUpdate:M"}));
}

TEST_F(Lifecycle, InactiveObjectWakesAtItsFirstActivation) {
    GameObject& p = Make("P");
    // Deactivating comes before the recorders are added; on an active object they would wake at
    // once.
    p.SetActive(false);
    Recorder& r = Record(p, true);
    Record(p.CreateChild("C"));
    world.Step(1.0 / 60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(r.hasAwoken());

    p.SetActive(true);
    // The hooks run inside SetActive, without a frame in between, and the parent is awake and
    // enabled before its child wakes.
    EXPECT_EQ(log, (HookLog{"Awake:P", "OnEnable:P", "Awake:C", "OnEnable:C"}));
    log.clear();
    world.Step(1.0 / 60);
    // C logs no updates because its recorder was added without that option.
    EXPECT_EQ(log, (HookLog{"Start:P", "Start:C", "Update:P", "LateUpdate:P"}));
}

TEST_F(Lifecycle, ReusedObjectIsNotStartedAgain) {
    GameObject& piece = Make("Piece");
    Recorder& r = Record(piece, true);
    world.Step(1.0 / 60);
    log.clear();

    piece.SetActive(false);  // back into the pool
    world.Step(1.0 / 60);
    // Switching off and on while the object is inactive must leave no trace, so the later
    // activation gives exactly one OnEnable.
    r.setEnabled(false);  // no hooks while inactive
    r.setEnabled(true);
    piece.SetActive(true);  // reused
    world.Step(1.0 / 60);
    // Neither Awake nor Start appears again: both belong to the component's first use, while
    // OnEnable comes with each activation.
    EXPECT_EQ(log, (HookLog{"OnDisable:Piece", "OnEnable:Piece", "Update:Piece", "LateUpdate:Piece"}));
    EXPECT_TRUE(r.hasStarted());
}

TEST_F(Lifecycle, StartWaitsForTheFirstFrameTheComponentIsEnabled) {
    Recorder& r = Record(Make("Late"), true);
    // The component was already awake and enabled when it was added, so this logs OnDisable. The
    // frame that follows passes without Start, which then comes just before the first Update.
    r.setEnabled(false);
    world.Step(1.0 / 60);
    EXPECT_FALSE(r.hasStarted());
    r.setEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(log, (HookLog{"Awake:Late", "OnEnable:Late", "OnDisable:Late", "OnEnable:Late", "Start:Late",
                            "Update:Late", "LateUpdate:Late"}));
}

TEST_F(Lifecycle, DestroyIsDeferredIdempotentAndTearsChildrenDownFirst) {
    GameObject& p = Make("P");
    Recorder& rp = Record(p);
    GameObject& c1 = p.CreateChild("C1");
    Record(c1);
    GameObject& c2 = p.CreateChild("C2");
    Record(c2);
    Record(c2.CreateChild("G"));
    world.Step(1.0 / 60);
    log.clear();

    Ref<GameObject> handle(&p);
    bool readableAfterDestroy = false;
    // Destroying the object twice, and a child that is already going with its parent, must not run
    // a hook twice. The empty log shows that no teardown hook runs inside Destroy itself.
    rp.onUpdate = [&](Recorder& self) {
        self.gameObject().Destroy();  // during its own update
        self.gameObject().Destroy();
        c1.Destroy();
        readableAfterDestroy = handle && handle->IsDestroying() && handle->name() == "P" && log.empty();
    };
    world.Step(1.0 / 60);
    EXPECT_TRUE(readableAfterDestroy);
    // Children go last to first and each subtree is finished before its parent: G, then C2, then
    // C1, then P. Each object gets OnDisable directly followed by OnDestroy.
    EXPECT_EQ(log, (HookLog{"OnDisable:G", "OnDestroy:G", "OnDisable:C2", "OnDestroy:C2", "OnDisable:C1",
                            "OnDestroy:C1", "OnDisable:P", "OnDestroy:P"}));
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, HookThatDeactivatesItsObjectStopsTheActivationBelowIt) {
    GameObject& p = Make("P");
    p.SetActive(false);
    Recorder& rp = Record(p);
    Recorder& child = Record(p.CreateChild("C"));
    // The hook runs while SetActive(true) is still walking the tree, so the walk has to check
    // again before it goes on to the child.
    rp.onEnable = [](Recorder& self) { self.gameObject().SetActive(false); };
    p.SetActive(true);
    EXPECT_EQ(log, (HookLog{"Awake:P", "OnEnable:P", "OnDisable:P"}));
    EXPECT_FALSE(child.hasAwoken());
}

TEST_F(Lifecycle, TemplateInstantiatedInAwakeComesBackAwake) {
    world.templates().Register("Fx", [&](GameObject& root) {
        Record(root);
        Record(root.CreateChild("Spark"));
    });
    // It starts out false, so the test also fails if the hook does not run or the template gives
    // null.
    bool fxAwakeOnReturn = false;
    world.scenes().Register("Level", [&](Scene& s) {
        Recorder& a = Record(s.CreateObject("A"));
        // The template is instantiated while the scene is still waking its objects, so the copy
        // must not queue behind them: the caller expects it to be awake when Instantiate returns.
        a.onAwake = [&](Recorder&) {
            GameObject* fx = world.templates().Instantiate("Fx");
            fxAwakeOnReturn = fx && fx->GetComponent<Recorder>()->hasAwoken();
        };
        Record(s.CreateObject("B"));
    });
    world.scenes().LoadScene("Level");
    EXPECT_TRUE(fxAwakeOnReturn);
    // The whole template wakes within A's Awake, which is why A's own OnEnable follows the Spark
    // entries. B waits until A is finished.
    EXPECT_EQ(log, (HookLog{"Awake:A", "Awake:Fx", "OnEnable:Fx", "Awake:Spark", "OnEnable:Spark", "OnEnable:A",
                            "Awake:B", "OnEnable:B"}));
}

TEST_F(Lifecycle, ComponentAddedToADoomedObjectNeverWakes) {
    GameObject& go = Make("Doomed");
    go.Destroy();
    // Adding to a destroyed object still returns a usable reference, but the new component counts
    // as being destroyed from the start. The same holds for a new child and its component.
    Recorder& r = Record(go);
    GameObject& child = go.CreateChild("Late");
    Recorder& rc = Record(child);
    EXPECT_TRUE(r.IsDestroying());
    EXPECT_TRUE(child.IsDestroying());
    EXPECT_FALSE(r.hasAwoken() || rc.hasAwoken());
    world.Step(1.0 / 60);
    EXPECT_TRUE(log.empty());  // nor does it get OnDestroy
}

TEST_F(Lifecycle, ApplicationNotificationsReachEnabledComponentsOnly) {
    Record(Make("On"));
    // Here the component is disabled on an active object; the next case is the reverse, an enabled
    // component on an inactive object. Both must miss the notifications.
    Record(Make("Off")).setEnabled(false);
    GameObject& hidden = Make("Hidden");
    Record(hidden);
    hidden.SetActive(false);
    log.clear();
    // No frame is stepped, so the notifications have to be delivered within the calls. One call
    // covers both directions: true logs Pause and false logs Resume.
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);
    world.NotifyApplicationFocus(false);
    world.NotifyApplicationQuit();
    EXPECT_EQ(log, (HookLog{"Pause:On", "Resume:On", "Blur:On", "Quit:On"}));
}

}  // namespace
}  // namespace engine::test
