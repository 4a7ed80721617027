// Scene loads and unloads, synchronous and asynchronous, and the holder kept across switches.
#include "engine/core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Routine.h"
#include "engine/time/Task.h"
#include "tests/engine/core/TestWorld.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

class SceneManagerTest : public TestWorld {
protected:
    // Each registered scene builds one recorded object named after it, such as A-obj, so a test
    // can follow a scene through the log and world.Find. The builder captures the name by value
    // because it runs long after the loop variable is gone.
    SceneManagerTest() {
        for (const char* name : {"A", "B", "Level", "Extra"})
            scenes().Register(name, [this, name](Scene& s) { Record(s.CreateObject(std::string(name) + "-obj")); });
    }
    SceneManager& scenes() { return world.scenes(); }
    // Names in load order. The persistent scene is not among them, even when it holds objects.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < scenes().sceneCount(); ++i) out.push_back(scenes().GetSceneAt(i)->name());
        return out;
    }
    void Frame() { world.Step(1.0 / 60); }
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverySceneAtTheEndOfTheFrame) {
    std::vector<std::string> events;
    auto loaded = scenes().sceneLoaded.Connect([&](Scene* s) { events.push_back("loaded " + s->name()); });
    auto unloaded = scenes().sceneUnloaded.Connect([&](Scene* s) { events.push_back("unloaded " + s->name()); });
    // Together with the initial Main scene this leaves two scenes for the single load to replace.
    scenes().LoadScene("A", LoadSceneMode::Additive);
    // A handle rather than a reference, since the object is freed during the test.
    Ref<GameObject> a(world.Find("A-obj"));
    log.clear();

    // Without a mode argument the load is a single one. The scene list and the active scene have
    // changed by the time it returns, while the old objects wait for the end of the frame.
    Scene* b = scenes().LoadScene("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(scenes().activeScene(), b);
    EXPECT_TRUE(a && a->IsDestroying());  // readable until the frame ends
    Frame();
    EXPECT_FALSE(a);
    // Both old scenes are reported as unloaded before the new one is reported as loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded A", "unloaded Main", "unloaded A", "loaded B"}));
    // The new scene's object already starts in the frame that ends with the teardown of the old
    // one.
    EXPECT_EQ(log, (HookLog{"Awake:B-obj", "OnEnable:B-obj", "Start:B-obj", "OnDisable:A-obj", "OnDestroy:A-obj"}));
    // An unknown name gives null in both forms and must not unload anything first.
    EXPECT_EQ(scenes().LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndTheOrder) {
    Scene* main = scenes().activeScene();
    Scene* a = scenes().LoadScene("A", LoadSceneMode::Additive);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "A"}));
    EXPECT_EQ(scenes().activeScene(), main);
    // Objects created through the world go into the active scene, so switching it below changes
    // where the next one lands.
    EXPECT_EQ(world.CreateObject("loose").scene(), main);
    EXPECT_TRUE(scenes().SetActiveScene(a));
    EXPECT_EQ(world.CreateObject("loose").scene(), a);
    EXPECT_EQ(scenes().GetSceneByName("A"), a);
    // Two scenes are loaded, so index 2 is just past the end and gives null.
    EXPECT_EQ(scenes().GetSceneAt(2), nullptr);
    EXPECT_EQ(a->buildIndex(), scenes().GetSceneByName("A")->buildIndex());
    EXPECT_NE(a->buildIndex(), main->buildIndex());
}

TEST_F(SceneManagerTest, HeldAsyncLoadStopsAtNineTenthsThenActivatesWhenAllowed) {
    auto op = scenes().LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // This has to be set before the first frame, so that the load cannot activate by itself.
    op->allowSceneActivation = false;
    int completions = 0;
    auto c = op->completed.Connect([&] { ++completions; });
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Frame();
        progress.push_back(op->progress());
    }
    // Progress grows by 0.3 a frame and then stays at 0.9 while activation is held back. The first
    // two values are compared with a float tolerance, the held value exactly.
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.3f), FloatEq(0.6f), 0.9f, 0.9f, 0.9f));
    EXPECT_FALSE(op->isDone());
    // While held, the scene is not listed and its builder has not run, so none of its objects
    // exist.
    EXPECT_EQ(scenes().GetSceneByName("Level"), nullptr);
    EXPECT_EQ(world.Find("Level-obj"), nullptr);

    op->allowSceneActivation = true;
    // A single frame is enough to finish once activation is allowed.
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Level"}));
    EXPECT_EQ(scenes().activeScene()->name(), "Main");  // additive
    EXPECT_NE(world.Find("Level-obj"), nullptr);
    // The extra frame would expose a completion event that is raised more than once.
    Frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, LaterAsyncLoadQueuesBehindAHeldOne) {
    auto held = scenes().LoadSceneAsync("A");
    held->allowSceneActivation = false;
    auto next = scenes().LoadSceneAsync("B");
    for (int i = 0; i < 5; ++i) Frame();
    // The second load gets as far as 0.9 behind the held one, but it may not overtake it, even
    // though its own activation was not held back.
    EXPECT_FLOAT_EQ(next->progress(), 0.9f);
    EXPECT_FALSE(next->isDone());
    held->allowSceneActivation = true;
    // Releasing the first lets both finish in the same frame, and the scene list keeps the order
    // of the requests.
    Frame();
    EXPECT_TRUE(held->isDone() && next->isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "A", "B"}));
}

TEST_F(SceneManagerTest, UnloadNowRefusesTheLastSceneAndUnknownOnes) {
    // Main is the only scene at this point, so unloading it would leave none. The persistent scene
    // is refused as well.
    EXPECT_FALSE(scenes().UnloadScene("Main"));
    EXPECT_FALSE(scenes().UnloadScene("Nowhere"));
    EXPECT_FALSE(scenes().UnloadScene(&scenes().persistentScene()));
    EXPECT_EQ(scenes().UnloadSceneAsync("Main"), nullptr);

    scenes().LoadScene("A", LoadSceneMode::Additive);
    Ref<GameObject> obj(world.Find("A-obj"));
    // The scene leaves the list at once, but its object stays readable until the frame ends.
    EXPECT_TRUE(scenes().UnloadScene("A"));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
    EXPECT_TRUE(obj && obj->IsDestroying());
    Frame();
    EXPECT_FALSE(obj);
}

TEST_F(SceneManagerTest, AsyncUnloadLeavesNextFrameAndCompletesOnceItsObjectsAreGone) {
    scenes().LoadScene("A", LoadSceneMode::Additive);
    Ref<GameObject> obj(world.Find("A-obj"));
    auto op = scenes().UnloadSceneAsync("A");
    ASSERT_NE(op, nullptr);
    // The request alone changes nothing; the scene is still counted until the next frame.
    EXPECT_EQ(scenes().sceneCount(), 2);

    Frame();  // taken out; its objects go at the end of this frame
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
    EXPECT_FALSE(obj);
    // The objects went at the end of that frame, so the operation reports completion only in the
    // following one.
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);

    // Became the last scene before its turn: left loaded, and the operation still ends.
    scenes().LoadScene("B", LoadSceneMode::Additive);
    auto late = scenes().UnloadSceneAsync("B");
    // This unload takes effect immediately while the one for B is still pending. B is then the
    // last scene, and its request must end without removing it.
    scenes().UnloadScene("Main");
    Frame();
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesASingleLoad) {
    GameObject& keeper = Make("Keeper");
    GameObject& part = keeper.CreateChild("Part");
    Record(part);
    // The call names the child, yet the parent moves too: a tree belongs to one scene, so it
    // cannot be split between two.
    scenes().DontDestroyOnLoad(part);  // moves the whole tree
    EXPECT_EQ(keeper.scene(), &scenes().persistentScene());
    EXPECT_EQ(part.scene(), &scenes().persistentScene());

    scenes().LoadScene("B");
    Frame();
    Frame();
    EXPECT_EQ(world.Find("Keeper"), &keeper);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
    // Only the child has a recorder, so its entry is the one that would reveal a teardown of the
    // kept tree.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:Part"), 0);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);  // B-obj and Part
}

TEST_F(SceneManagerTest, AKeptObjectMovedBackIntoASceneGoesWhenThatSceneIsUnloaded) {
    // The single load replaces Main, so A is the only ordinary scene from here on.
    scenes().LoadScene("A");
    GameObject& keeper = Make("Keeper");
    GameObject& part = keeper.CreateChild("Part");
    Record(keeper);
    scenes().DontDestroyOnLoad(keeper);
    Scene* a = scenes().GetSceneByName("A");
    ASSERT_NE(a, nullptr);

    // Part has a parent, and moving it alone would leave parent and child in different scenes.
    EXPECT_FALSE(scenes().MoveGameObjectToScene(part, *a)) << "only a root moves";
    ASSERT_TRUE(scenes().MoveGameObjectToScene(keeper, *a));
    EXPECT_EQ(keeper.scene(), a);
    EXPECT_EQ(part.scene(), a) << "with its children";
    // The move must also take the root out of the persistent scene; listed in both, it would not
    // simply follow A.
    EXPECT_EQ(scenes().persistentScene().rootCount(), 0u);

    scenes().LoadScene("B");  // the single load unloads A, and the keeper with it
    Frame();
    Frame();
    EXPECT_EQ(world.Find("Keeper"), nullptr);
    // Exactly one entry: the object was neither kept alive nor torn down twice after changing
    // scenes twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:Keeper"), 1);
}

// A scene object with a routine and a task that both read their component every frame.
class Ticker : public Component {
public:
    // Each loop counts before it suspends, so the first tick comes when the loop starts, not a
    // frame later.
    int routineTicks = 0, taskTicks = 0;
    bool flag = false;
    void Start() override {
        StartRoutine(Count());
        // The tasks are held in members, so their handles are destroyed together with the
        // component.
        task_ = Loop();
        until_ = WaitFlag();
    }

private:
    Routine Count() {
        for (;;) {
            ++routineTicks;
            co_await WaitFrame{};
        }
    }
    Task<> Loop() {
        for (;;) {
            ++taskTicks;
            co_await Delay(1);
        }
    }
    // The lambda reads a field through this at each check, so it must not be evaluated after the
    // component is gone. The test leaves the flag false, which keeps this task waiting.
    Task<> WaitFlag() { co_await Until{[this] { return flag; }}; }
    Task<> task_, until_;
};

TEST_F(SceneManagerTest, UnloadingEndsTheRoutinesAndTasksOfItsObjects) {
    scenes().Register("Busy", [](Scene& s) { s.CreateObject("ticker").AddComponent<Ticker>(); });
    scenes().LoadScene("Busy", LoadSceneMode::Additive);
    world.StepFrames(3);
    Ticker* t = world.FindObjectOfType<Ticker>();
    ASSERT_NE(t, nullptr);
    // Start runs in the first of the three frames and makes the first tick there, so three frames
    // give three ticks.
    EXPECT_EQ(t->routineTicks, 3);
    EXPECT_EQ(t->taskTicks, 3);
    // The two waiting tasks are the endless loop and the one waiting for the flag; the routine is
    // counted separately.
    EXPECT_EQ(world.tasks().waitingCount(), 2u);

    // The component is freed during the frames that follow, so the pointer must not be used past
    // this point; the test looks only at the world's own counts.
    scenes().UnloadScene("Busy");
    world.StepFrames(3);  // the frames must be dropped without being resumed or read
    EXPECT_EQ(world.routines().count(), 0u);
    EXPECT_EQ(world.tasks().waitingCount(), 0u);
}

}  // namespace
}  // namespace engine::test
