#include "game/shell/GameSceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/ShellTestSupport.h"

namespace Quorvel {
namespace {

// "Main" and "MatchScene" each hold an idle GameSceneLoader for leaving themselves.
class GameSceneLoaderTest : public testing::SceneSwitchFixture {
protected:
    GameSceneLoaderTest() {
        for (const char* name : {"Main", "MatchScene"})
            world.scenes().Register(name, [this, name](engine::Scene& s) {
                engine::GameObject& go = s.CreateObject("GameSceneLoader");
                auto& loader = go.AddComponent<GameSceneLoader>();
                loader.currentSceneName = name;
                AddCover(go, loader);
                loader.canvas->gameObject().SetActive(false);
                loaders[name] = &loader;
            });
        world.scenes().Register("Elsewhere", [](engine::Scene&) {});
    }
    // Loads `from` and lets its loader see its first frame.
    GameSceneLoader& Open(const std::string& from) {
        world.scenes().LoadScene(from);
        Frame();
        return *loaders[from];
    }

    // One frame of a running switch as the player would see it.
    struct Sample {
        float shown, target, alpha;
        bool nextLoaded, fromLoaded;
    };
    std::vector<Sample> RunSwitch(GameSceneLoader& loader, const std::string& from, const std::string& to) {
        engine::Ref<GameSceneLoader> ref(&loader);
        std::vector<Sample> samples;
        loader.LoadScene(to);
        for (int i = 0; i < 1200 && ref; ++i) {
            Frame();
            if (!ref) break;
            samples.push_back({ref->progressBox->currentValue(), ref->progressBox->realValue(),
                               ref->canvasGroup->alpha, IsLoaded(to), IsLoaded(from)});
        }
        EXPECT_FALSE(ref) << "the loader destroys itself at the end of its switch";
        return samples;
    }

    std::map<std::string, engine::Ref<GameSceneLoader>> loaders;
};

TEST_F(GameSceneLoaderTest, TheBarLetsTheSceneInAt95AndTheCoverLiftsOnlyAt100) {
    world.scenes().loadFrames = 9;  // progress 0.1, 0.2, ... 0.9
    GameSceneLoader& loader = Open("Main");
    EXPECT_FALSE(loader.canvas->gameObject().activeSelf()) << "the cover is hidden until a switch starts";
    EXPECT_FLOAT_EQ(loader.canvasGroup->alpha, 0);

    std::vector<Sample> s = RunSwitch(loader, "Main", "MatchScene");
    ASSERT_FALSE(s.empty());

    std::set<float> targetsBeforeActivation;
    size_t activated = s.size();
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(s[i].shown, s[i - 1].shown) << "the bar moved backwards at frame " << i;
        }
        if (s[i].nextLoaded && activated == s.size()) activated = i;
        if (activated == s.size()) targetsBeforeActivation.insert(s[i].target);
        if (s[i].nextLoaded && s[i].shown < 100) {
            EXPECT_FLOAT_EQ(s[i].alpha, 1) << "faded out before 100 at " << i;
        }
        if (s[i].alpha < 1 && s[i].nextLoaded) {
            EXPECT_FALSE(s[i].fromLoaded) << "faded out before the unload at " << i;
        }
    }
    ASSERT_LT(activated, s.size()) << "MatchScene never loaded";
    ASSERT_GT(activated, 0u);
    EXPECT_GE(s[activated - 1].shown, 95) << "the scene activated before the bar showed 95";
    // The bar aims at the progress; from 0.9 on it aims at 95, never at the true 90, and at 100 once
    // it shows 95.
    EXPECT_TRUE(targetsBeforeActivation.count(95));
    float highestBelow95 = 0;
    for (float t : targetsBeforeActivation)
        if (t < 95) highestBelow95 = std::max(highestBelow95, t);
    EXPECT_NEAR(highestBelow95, 80, 0.01) << "the targets follow the progress up to 0.8, then jump to 95";
    EXPECT_FLOAT_EQ(s.back().shown, 100);
    EXPECT_FLOAT_EQ(s.back().alpha, 0) << "the cover has faded out when the loader goes";

    EXPECT_EQ(Loaded(), std::vector<std::string>{"MatchScene"});
    EXPECT_EQ(Active(), "MatchScene");
    EXPECT_EQ(CountComponents<GameSceneLoader>(), 1) << "only MatchScene's own, idle loader is left";
}

TEST_F(GameSceneLoaderTest, TheCoverFadesLinearlyAfterItsDelayAndStaysUntilTheBarShows100) {
    GameSceneLoader& loader = Open("Main");
    // A slow bar: its last five points take a quarter of a second, longer than the fade's delay,
    // so a fade-out begun before the bar shows 100 would show while the bar still climbs.
    loader.progressBox->tweenDuration = 0.2f;
    const std::vector<Sample> s = RunSwitch(loader, "Main", "MatchScene");
    ASSERT_GT(s.size(), 120u);

    // Sample i is taken (i + 1) frames after LoadScene. Nothing moves during the 0.1 s delay; then
    // the alpha climbs linearly: 0.25 at 0.35 s (an eased curve would be well off it).
    EXPECT_FLOAT_EQ(s[4].alpha, 0) << "at 5/60 s";
    EXPECT_NEAR(s[20].alpha, 0.25f, 0.02f) << "at 0.35 s";

    size_t full = s.size();
    int held = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (full == s.size() && s[i].shown >= 100) full = i;
        if (s[i].nextLoaded && s[i].shown < 100) {
            ++held;
            EXPECT_FLOAT_EQ(s[i].alpha, 1) << "the cover lifted before the bar showed 100, at " << i;
        }
    }
    EXPECT_GE(held, 10) << "the bar should still be climbing after the scene came in";
    ASSERT_LT(full + 22, s.size());
    // The fade-out starts in the frame the bar shows 100: opaque through its delay, then linear.
    EXPECT_FLOAT_EQ(s[full + 5].alpha, 1);
    EXPECT_NEAR(s[full + 21].alpha, 0.75f, 0.02f) << "0.35 s after the bar showed 100";
}

// Records the cover's alpha at the moment the scene it sits in is torn down.
class CoverProbe : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cover;
    float* alphaAtTeardown = nullptr;
    void OnDestroy() override {
        if (alphaAtTeardown && cover) *alphaAtTeardown = cover->alpha;
    }
};

TEST_F(GameSceneLoaderTest, TheCoverStaysUntilTheSceneItLeavesIsGone) {
    GameSceneLoader& loader = Open("Main");
    loader.progressBox = nullptr;  // a cover without a bar counts as full: only the unload holds it
    float alphaWhenHomeWent = -1;
    auto& probe = world.scenes().GetSceneByName("Main")->CreateObject("Probe").AddComponent<CoverProbe>();
    probe.cover = loader.canvasGroup;
    probe.alphaAtTeardown = &alphaWhenHomeWent;

    engine::Ref<GameSceneLoader> ref(&loader);
    loader.LoadScene("MatchScene");
    // Frames of a quarter second: a fade-out begun before the unload has finished would already
    // have moved the alpha in the frame whose end tears the old scene down.
    for (int i = 0; i < 100 && ref; ++i) Frame(0.25);
    EXPECT_FALSE(ref);
    EXPECT_FLOAT_EQ(alphaWhenHomeWent, 1);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"MatchScene"});
}

TEST_F(GameSceneLoaderTest, TheArenaIsRefreshedOncePerSwitchAwayFromHome) {
    int refreshes = 0;
    bool homeControllerRegistered = true;
    HomeControllerHooks::RefershArena = [&] {
        if (!homeControllerRegistered) return false;
        ++refreshes;
        return true;
    };
    GameSceneLoader& home = Open("Main");
    RunSwitch(home, "Main", "MatchScene");
    EXPECT_EQ(refreshes, 1) << "once, although the progress stays at 0.9 for many frames";

    RunSwitch(*loaders["MatchScene"], "MatchScene", "Main");
    EXPECT_EQ(refreshes, 1) << "switching to Main never refreshes the arena";

    homeControllerRegistered = false;
    RunSwitch(*loaders["Main"], "Main", "MatchScene");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"MatchScene"}) << "with no home controller the switch goes on";

    HomeControllerHooks::RefershArena = nullptr;
    RunSwitch(*loaders["MatchScene"], "MatchScene", "Main");
    RunSwitch(*loaders["Main"], "Main", "MatchScene");
    EXPECT_EQ(Loaded(), std::vector<std::string>{"MatchScene"}) << "nor with no home layer at all";
}

TEST_F(GameSceneLoaderTest, ASecondLoadSceneWhileSwitchingIsIgnoredAndAnUnknownSceneRefused) {
    GameSceneLoader& loader = Open("Main");
    {
        testing::LogRecorder log;
        loader.LoadScene("Nowhere");
        EXPECT_EQ(log.Errors("Nowhere"), 1);
        EXPECT_FALSE(loader.canvas->gameObject().activeSelf()) << "a refused switch shows no cover";
    }
    engine::Ref<GameSceneLoader> ref(&loader);
    loader.LoadScene("MatchScene");
    Frames(3);
    {
        testing::LogRecorder log;
        ref->LoadScene("Elsewhere");
        EXPECT_EQ(log.Warnings("ignored"), 1);
    }
    ASSERT_TRUE(StepUntil([&] { return !ref; }));
    EXPECT_EQ(Loaded(), std::vector<std::string>{"MatchScene"});
}

TEST_F(GameSceneLoaderTest, AnIdleLoaderGoesWithItsSceneWhenSomethingElseUnloadsIt) {
    Open("Main");
    engine::Ref<GameSceneLoader> idle = loaders["Main"];
    EXPECT_EQ(idle->gameObject().scene(), &world.scenes().persistentScene()) << "kept across switches from waking";

    world.scenes().LoadScene("Elsewhere");  // a restart-like single-mode load
    Frame();
    EXPECT_FALSE(idle);
    EXPECT_EQ(CountObjects("Cover"), 0);
}

}  // namespace
}  // namespace Quorvel
