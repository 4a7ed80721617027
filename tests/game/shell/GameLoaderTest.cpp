/*
 * Loads a first scene whose starter object sets up the run, warms up templates and then switches
 * to the next scene. The fixture registers scenes in a world and steps frames by hand. The switch
 * waits first for the delay and then for the gate, if one is placed. SceneLoader's object
 * appearing in the world marks the moment the switch begins.
 */
#include "game/shell/GameLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

class GameLoaderTest : public testing::SceneSwitchFixture {
protected:
    // "First" holds a starter with these settings; "Next" is empty.
    void Start(const std::string& sceneName, float delay, std::vector<std::string> preload = {},
               bool disableLogging = false) {
        // The settings are captured by copy, since the world keeps this builder and may run it
        // after Start's arguments are gone.
        world.scenes().Register("First", [=](engine::Scene& s) {
            auto& starter = s.CreateObject("GameLoader").AddComponent<GameLoader>();
            starter.sceneName = sceneName;
            starter.delay = delay;
            starter.objectsToPreload = preload;
            starter.DisableLogging = disableLogging;
        });
        world.scenes().Register("Next", [](engine::Scene&) {});
        world.scenes().LoadScene("First");
    }
    // The loader's object exists only while a switch is under way, so a finished switch is
    // recognised by the loaded scene instead.
    bool SwitchStarted() { return world.Find(SceneLoader::kObjectName) != nullptr || IsLoaded("Next"); }
};

TEST_F(GameLoaderTest, WakingSetsTheFrameRateAndTheLoggingSwitch) {
    struct Case {
        bool disableLogging;
        bool logOnAfter;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.disableLogging);
        engine::World w;
        // Starting with logging on lets the two cases differ: with DisableLogging set it is turned
        // off, otherwise it is left on.
        engine::Log::SetEnabled(true);
        w.scenes().Register("First", [&](engine::Scene& s) {
            s.CreateObject("GameLoader").AddComponent<GameLoader>().DisableLogging = c.disableLogging;
        });
        w.scenes().LoadScene("First");
        // No frame has run yet, so these settings take effect as the scene loads.
        EXPECT_EQ(w.time().targetFrameRate(), 120);
        EXPECT_EQ(engine::Log::enabled(), c.logOnAfter);
        engine::Log::SetEnabled(false);  // as the test main keeps it
    }
}

TEST_F(GameLoaderTest, WarmUpMakesAndDestroysEachTemplateInOrderAtTheFirstFrame) {
    std::vector<std::string> built;
    // Each template's builder writes down its name, so the list shows both how many copies were
    // made and in what order.
    for (const char* name : {"SparkFx", "SmokeFx"})
        world.templates().Register(name, [&built, name](engine::GameObject&) { built.push_back(name); });
    testing::LogRecorder log;
    // The unknown name stands in the middle to show that the warm-up carries on with the names
    // after it. An empty scene name keeps a switch from interfering.
    Start("", 0, {"SmokeFx", "NoSuchFx", "SparkFx"});
    EXPECT_TRUE(built.empty()) << "the warm-up waits for the starter's first frame";

    Frame();
    EXPECT_EQ(built, (std::vector<std::string>{"SmokeFx", "SparkFx"}));
    EXPECT_EQ(log.Errors("NoSuchFx"), 1) << "an unknown template is named in the log and skipped";
    EXPECT_EQ(CountObjects("SmokeFx") + CountObjects("SparkFx"), 0) << "each copy is destroyed at once";
    Frames(5);
    EXPECT_EQ(built.size(), 2u) << "each template is warmed up once";
}

TEST_F(GameLoaderTest, WithNoGateTheSwitchStartsRightAfterTheDelay) {
    Start("Next", 0.5f);
    // The delay counts from the starter's first frame, at 0.125 s. Frames of 1/8 s add up
    // exactly, so 0.625 s is exactly at the end of the delay.
    for (int i = 0; i < 4; ++i) {
        // These four frames end at 0.125, 0.25, 0.375 and 0.5 s, all before the delay is over.
        Frame(0.125);
        EXPECT_FALSE(SwitchStarted()) << "at " << world.time().time() << " s";
    }
    Frame(0.125);
    EXPECT_TRUE(world.Find(SceneLoader::kObjectName)) << "the switch starts in the frame the delay ends";
    EXPECT_TRUE(StepUntil([&] { return Loaded() == std::vector<std::string>{"Next"}; }, 20));
}

TEST_F(GameLoaderTest, APlacedGateHoldsTheSwitchUntilItIsReady) {
    PlaceGate();
    Start("Next", 0.5f);
    // The half-second delay is long past, so only the gate can be holding the switch.
    Frames(600);  // ten seconds: the gate has no time limit
    EXPECT_FALSE(SwitchStarted());
    EXPECT_EQ(Loaded(), std::vector<std::string>{"First"});

    gate.ready = true;
    Frame();
    EXPECT_TRUE(world.Find(SceneLoader::kObjectName)) << "the switch starts in the first frame the gate is ready";
    EXPECT_TRUE(StepUntil([&] { return Loaded() == std::vector<std::string>{"Next"}; }, 20));
}

TEST_F(GameLoaderTest, AGateThatGoesAwayLeavesNothingToWaitFor) {
    PlaceGate();
    // With no delay, the gate is the only thing to wait for.
    Start("Next", 0);
    Frames(10);
    EXPECT_FALSE(SwitchStarted());
    // The gate disappears without this test ever marking it ready, so the starter must look for it
    // again while waiting and not rely on one it found earlier.
    gatePlaced = false;
    EXPECT_TRUE(StepUntil([&] { return IsLoaded("Next"); }, 20));
}

TEST_F(GameLoaderTest, AnEmptySceneNameStaysInTheFirstScene) {
    Start("", 0.5f);
    // Far beyond the delay, so a switch that merely started late would be noticed.
    Frames(300);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"First"});
    EXPECT_EQ(CountObjects(SceneLoader::kObjectName), 0);
}

}  // namespace
}  // namespace Quorvel
