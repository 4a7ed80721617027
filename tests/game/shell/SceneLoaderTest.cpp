/*
 * Switches between small scenes and watches which are loaded, which is active and when covers go.
 * LoadScene uses a switcher object in the scene being left: it waits for a cover there that must
 * finish first, lets the next scene activate, waits for that scene's cover and then unloads the
 * old one, which takes the switcher with it. While a switch runs, another request is ignored.
 */
#include "game/shell/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/shell/SceneLoaderTransition_FadeIn.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

// "A" is active; "B" and "C" are empty unless a test gives them covers.
class SceneLoaderTest : public testing::SceneSwitchFixture {
protected:
    SceneLoaderTest() {
        // The builders run when a scene is loaded and read the flags through this, so a test has
        // to set its flags before it loads the scene concerned.
        world.scenes().Register("A", [this](engine::Scene& s) {
            if (fadeBeforeLoad) {
                engine::GameObject& go = s.CreateObject("Fade");
                auto& fade = go.AddComponent<SceneLoaderTransition_FadeIn>();
                fade.NeedToBeDoneBeforeLoad = true;
                fade.duration = 0.5f;
                fade.canvasGroup = &go.AddComponent<engine::CanvasGroup>();
                beforeLoad = &fade;
            }
        });
        world.scenes().Register("B", [this](engine::Scene& s) {
            if (coverAfterLoad) afterLoad = &s.CreateObject("Cover").AddComponent<SceneLoaderTransition>();
        });
        world.scenes().Register("C", [](engine::Scene&) {});
    }
    void LoadA() { world.scenes().LoadScene("A"); }

    bool fadeBeforeLoad = false;
    bool coverAfterLoad = false;
    // These turn empty when the cover is destroyed, so the tests can use them as a sign that it is
    // gone.
    engine::Ref<SceneLoaderTransition_FadeIn> beforeLoad;
    engine::Ref<SceneLoaderTransition> afterLoad;
};

TEST_F(SceneLoaderTest, ACoverThatMustFinishFirstHoldsActivationAndIsDestroyedWhenDone) {
    fadeBeforeLoad = true;
    LoadA();
    SceneLoader::LoadScene("B");
    ASSERT_TRUE(beforeLoad);

    // The load reaches 0.9 within a few frames, but B is built only after the fade has finished;
    // the finished cover is destroyed at the end of the frame in which it finished.
    while (beforeLoad) {
        EXPECT_FALSE(IsLoaded("B")) << "at " << world.time().time() << " s";
        ASSERT_FALSE(beforeLoad->IsFinished) << "a finished cover outlived its frame";
        // The loop ends only when the cover is gone, so this limit is what stops the test from
        // hanging if the fade never completes. It needs ASSERT, as EXPECT would let the loop go
        // on.
        ASSERT_LT(world.time().time(), 1.0) << "the half-second fade never finished";
        Frame();
    }
    EXPECT_GE(world.time().time(), 0.5) << "the fade ran its full length";
    ASSERT_TRUE(StepUntil([&] { return Loaded() == std::vector<std::string>{"B"}; }, 10));
    EXPECT_EQ(Active(), "B") << "once A is gone the engine makes B active";
    Frame();
    EXPECT_EQ(CountObjects(SceneLoader::kObjectName), 0) << "the switcher went with the scene it left";
}

TEST_F(SceneLoaderTest, CoversOfTheNextSceneAreWaitedForBeforeTheOldSceneGoes) {
    coverAfterLoad = true;
    LoadA();
    SceneLoader::LoadScene("B");
    ASSERT_TRUE(StepUntil([&] { return IsLoaded("B"); }, 10)) << "with no cover to wait for, B activates at 0.9";
    ASSERT_TRUE(afterLoad);

    Frames(30);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"A", "B"})) << "A stays while B's cover works";
    EXPECT_EQ(Active(), "A");

    // This plain cover does not finish by itself, as the thirty frames above show, so the test
    // decides when the switch may go on.
    afterLoad->Finish();
    Frame();
    EXPECT_FALSE(afterLoad) << "destroyed as soon as it reports finished";
    EXPECT_EQ(Loaded(), std::vector<std::string>{"B"}) << "and then A is unloaded at once";
    EXPECT_EQ(Active(), "B");
}

TEST_F(SceneLoaderTest, ASecondSwitchWhileBusyIsIgnoredWithAWarning) {
    coverAfterLoad = true;
    LoadA();
    SceneLoader::LoadScene("B");
    Frames(2);
    testing::LogRecorder log;
    SceneLoader::LoadScene("C");
    EXPECT_EQ(log.Warnings("ignored"), 1);
    EXPECT_EQ(CountObjects(SceneLoader::kObjectName), 1) << "the running switcher is the one asked";

    // B's cover exists only once B has been built, and the switch cannot complete until that cover
    // is finished.
    ASSERT_TRUE(StepUntil([&] { return afterLoad.IsAlive(); }, 10));
    afterLoad->Finish();
    Frames(10);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"B"});
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsRefusedAndNothingMoves) {
    LoadA();
    testing::LogRecorder log;
    SceneLoader::LoadScene("../B");
    EXPECT_EQ(log.Errors("../B"), 1);
    Frames(10);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"A"});
    EXPECT_EQ(CountObjects(SceneLoader::kObjectName), 0);
}

TEST_F(SceneLoaderTest, EachSwitchMakesItsOwnSwitcherInTheSceneItLeaves) {
    LoadA();
    SceneLoader::Preload();
    SceneLoader::Preload();
    EXPECT_EQ(CountObjects(SceneLoader::kObjectName), 1) << "Preload makes the object only when none exists";
    // Good only until the switch completes: the switcher is destroyed along with scene A, after
    // which this pointer must not be used.
    engine::GameObject* first = world.Find(SceneLoader::kObjectName);
    EXPECT_EQ(first->scene()->name(), "A");

    SceneLoader::LoadScene("B");
    EXPECT_EQ(world.Find(SceneLoader::kObjectName), first) << "a preloaded switcher is the one used";
    ASSERT_TRUE(StepUntil([&] { return Loaded() == std::vector<std::string>{"B"} && CountObjects("SceneLoader") == 0; }, 20));

    // The preloaded switcher went away with A, so this call has to make a new one, and it lands in
    // B, the scene now being left.
    SceneLoader::LoadScene("C");
    ASSERT_NE(world.Find(SceneLoader::kObjectName), nullptr);
    EXPECT_EQ(world.Find(SceneLoader::kObjectName)->scene()->name(), "B");
    ASSERT_TRUE(StepUntil([&] { return Loaded() == std::vector<std::string>{"C"}; }, 20));
    EXPECT_EQ(Active(), "C");
}

}  // namespace
}  // namespace Quorvel
