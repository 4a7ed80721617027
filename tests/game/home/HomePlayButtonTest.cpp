/*
 * Checks how the play button moves from the values before a match to the wallet's present ones,
 * and how the arena picture follows its number. The last level and crown are static and outlive a
 * button, so a test can destroy one button and place another that starts from what the first had
 * shown. CheckForCrown waits a second and plays a crown state; the particle event in that state
 * then updates the caption and starts the bursts. Tests therefore step time in parts, to look
 * before and after each of these moments.
 */
#include "game/home/HomePlayButton.h"

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "game/home/Arena.h"
#include "game/home/UiParticles.h"
#include "game/match/MatchHooks.h"
#include "game/scenes/SceneUi.h"

namespace Quorvel::testing {
namespace {

class HomePlayButtonTest : public HomeTest {
protected:
    // The static values are reset on both sides of a test, so neither an earlier test nor this one
    // leaks a first-time flag or a last crown.
    HomePlayButtonTest() { HomePlayButton::Init(); }
    ~HomePlayButtonTest() override { HomePlayButton::Init(); }

    HomePlayButton& PlaceButton() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        SceneUi::MakeCanvas(canvas, 0);
        GameButton& button = ShellTemplates::BuildButton(canvas, "Play", {0, -520}, {560, 180}, "button_green", "");
        engine::GameObject& go = button.gameObject();
        // Kept inactive while the references are filled in, so the component starts up with its
        // pictures, particles and animator in place.
        go.SetActive(false);
        auto& play = go.AddComponent<HomePlayButton>();
        play.button = &button;
        for (int i = 0; i < 3; ++i) {
            play.lastCrowns[i] = &SceneUi::Child(go, "Last" + std::to_string(i), {10, 10}, {0, 0});
            play.newCrowns[i] = &SceneUi::Child(go, "New" + std::to_string(i), {10, 10}, {0, 0});
            play.lastCrowns[i]->SetActive(false);
            play.newCrowns[i]->SetActive(false);
        }
        play.particles = &UiParticles::AddBurst(go, "Particles", engine::Color{1, 1, 0, 1}, 20);
        play.crownParticles = &UiParticles::AddBurst(go, "CrownParticles", engine::Color{1, 1, 1, 1}, 10);
        play.animator = &go.AddComponent<engine::Animator>(HomePlayButton::CrownController());
        go.SetActive(true);
        Step();
        return play;
    }
    // One digit per picture in index order, 1 for active: "010" is the middle picture alone, which
    // stands for a count of two.
    static std::string Active(const std::array<engine::Ref<engine::GameObject>, 3>& pictures) {
        std::string out;
        for (const auto& p : pictures) out += p->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST(HomePlayButtonLabel, NamesFixedLevelsAndThenRandomOnes) {
    EXPECT_EQ(HomePlayButton::LevelText(600), "Level 600");
    EXPECT_EQ(HomePlayButton::LevelText(601), "Random Level");
}

TEST_F(HomePlayButtonTest, TheFirstHomeShowsTheWalletAtOnceALaterOneThePreMatchValues) {
    PlaceHome();
    wallet->SetResourceValue(ResourceType::CurrentLevel, 7);
    wallet->SetResourceValue(ResourceType::Crown, 2);
    HomePlayButton& first = PlaceButton();
    EXPECT_EQ(first.button->label->text, "Level 7");
    EXPECT_EQ(first.animator->currentStateName(), "Crown_New_New") << "shown without the one-second wait";
    EXPECT_NEAR(first.animator->normalizedTime(), 1, 1e-6);
    EXPECT_EQ(Active(first.newCrowns), "010");
    EXPECT_FALSE(HomePlayButton::isFirstTime);

    // The match is won: the next home starts from the values before it.
    first.gameObject().Destroy();
    // The frame lets the destroyed button go before the next one is placed; its static last values
    // of level 7 and two crowns remain.
    Step();
    wallet->SetResourceValue(ResourceType::CurrentLevel, 8);
    wallet->SetResourceValue(ResourceType::Crown, 3);
    HomePlayButton& later = PlaceButton();
    EXPECT_EQ(later.button->label->text, "Level 7");
    EXPECT_EQ(HomePlayButton::lastCrown, 2);
    // Steps of 0.9 s and 0.2 s fall on either side of the one-second wait: nothing has moved at
    // 0.9 s, and the crown state is playing at 1.1 s.
    later.CheckForCrown();
    StepSeconds(0.9);
    EXPECT_EQ(HomePlayButton::lastCrown, 2) << "a second of waiting first";
    StepSeconds(0.2);
    EXPECT_EQ(later.animator->currentStateName(), "Crown_Last_New");
    EXPECT_EQ(Active(later.lastCrowns), "010");
    EXPECT_EQ(Active(later.newCrowns), "001");
    StepSeconds(0.6);  // the particle event
    EXPECT_EQ(later.button->label->text, "Level 8");
    EXPECT_EQ(HomePlayButton::lastLevel, 8);
}

TEST_F(HomePlayButtonTest, CrownStatesFollowTheCountsBeforeAndNow) {
    PlaceHome();
    HomePlayButton& play = PlaceButton();
    // The crown counts now and before, then what must show. The time is normalized: 1 is a state
    // put straight at its end, 0 one that has just begun.
    struct Case {
        int crown, lastCrown;
        bool animated;
        const char* state;
        float time;
        const char* last;
        const char* fresh;
    };
    // Pictures are indexed by count minus one: from 1 to 3 lights last picture 0 and new picture
    // 2, hence "100" and "001". A last count of 0 or -1 has no picture, so both give Crown_New
    // with the last row dark.
    const Case cases[] = {
        {0, 2, false, "NoCrown", 1, "000", "000"},       {0, 2, true, "NoCrownAnimated", 0, "000", "000"},
        {2, -1, true, "Crown_New", 0, "000", "010"},     {2, 0, true, "Crown_New", 0, "000", "010"},
        {2, 2, true, "Crown_New_New", 0, "010", "010"},  {3, 1, true, "Crown_Last_New", 0, "100", "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.lastCrown));
        // The button is shared by the cases, so pictures lit by the previous one are put out
        // first.
        for (int i = 0; i < 3; ++i) play.lastCrowns[i]->SetActive(false), play.newCrowns[i]->SetActive(false);
        HomePlayButton::lastCrown = c.lastCrown;
        play.PlayCrownAnimation(c.crown, c.animated);
        // The animated path spends this second waiting, so its state is still near time 0. The
        // other path must be done when the call returns and gets no frame at all.
        if (c.animated) StepSeconds(1.0);
        EXPECT_EQ(play.animator->currentStateName(), c.state);
        EXPECT_NEAR(play.animator->normalizedTime(), c.time, 0.05);
        EXPECT_EQ(Active(play.lastCrowns), c.last);
        EXPECT_EQ(Active(play.newCrowns), c.fresh);
        EXPECT_EQ(HomePlayButton::lastCrown, c.crown);
    }
}

TEST_F(HomePlayButtonTest, ABurstingParticleEventRefreshesTheArenaAndBurstsBothEffects) {
    PlaceHome();
    HomePlayButton& play = PlaceButton();
    // Level 25 lies in the second range of the arena table, 21 to 40, while the wallet still says
    // arena 1; the event has to raise it to 2.
    wallet->SetResourceValue(ResourceType::CurrentLevel, 25);
    wallet->SetResourceValue(ResourceType::CurrentArena, 1);
    EXPECT_EQ(play.particles->liveCount() + play.crownParticles->liveCount(), 0) << "idle until the event";
    EXPECT_TRUE(play.OnAnimationEvent("PlayParticles"));
    EXPECT_EQ(Amount(ResourceType::CurrentArena), 2);
    EXPECT_EQ(play.button->label->text, "Level 25");
    Step();
    EXPECT_EQ(play.particles->liveCount(), 20);
    EXPECT_EQ(play.crownParticles->liveCount(), 10);
    // A second event while the first burst is still in the air starts it afresh, not on top.
    StepSeconds(0.2);
    EXPECT_TRUE(play.OnAnimationEvent("PlayParticles"));
    Step();
    EXPECT_EQ(play.particles->liveCount(), 20);
    EXPECT_FALSE(play.OnAnimationEvent("Other"));
    // Long enough for the last sparks to die; an emitter that kept going would still have some
    // alive.
    StepSeconds(1.5);
    EXPECT_EQ(play.particles->liveCount(), 0) << "a burst, not a stream";
}

TEST_F(HomePlayButtonTest, AWinWithoutCrownsStillBringsTheCaptionToTheNewLevel) {
    PlaceHome();
    wallet->SetResourceValue(ResourceType::CurrentLevel, 3);
    // Placed just to leave level 3 in the static values, as a home visited before the match would.
    PlaceButton().gameObject().Destroy();
    Step();
    // Back from a won level below the crown level: no crowns, the next level.
    wallet->SetResourceValue(ResourceType::CurrentLevel, 4);
    HomePlayButton& later = PlaceButton();
    EXPECT_EQ(later.button->label->text, "Level 3");
    later.CheckForCrown();
    StepSeconds(1.1);
    EXPECT_EQ(later.animator->currentStateName(), "NoCrownAnimated");
    StepSeconds(0.6);
    EXPECT_EQ(later.button->label->text, "Level 4");
    EXPECT_GT(later.particles->liveCount(), 0);
}

TEST_F(HomeTest, TheArenaShowsItsPictureOnlyForANumberInTheList) {
    PlaceHome();
    Arena::ArenaSprite = nullptr;
    engine::GameObject& canvas = world->CreateObject("Canvas");
    SceneUi::MakeCanvas(canvas, 0);
    engine::GameObject& go = SceneUi::Child(canvas, "Arena", {100, 100}, {0, 0});
    auto& arena = go.AddComponent<Arena>();
    arena.arenaImage = &SceneUi::AddImage(go, "panel");
    arena.arenas = Arena::Pictures();
    ASSERT_EQ(arena.arenas.size(), 3u);
    Step();
    EXPECT_EQ(Arena::ArenaSprite, arena.arenas[0]) << "arena 1 of the first run";
    // The order matters: 3 picks index 2, then 4 and 0 are outside the list and must keep that
    // picture, and 2 picks index 1. Starting with 4 or 0 would leave the first picture instead.
    for (auto [n, shown] : {std::pair{3, 2}, std::pair{4, 2}, std::pair{0, 2}, std::pair{2, 1}}) {
        wallet->SetResourceValue(ResourceType::CurrentArena, n);
        EXPECT_EQ(arena.arenaImage->sprite, arena.arenas[shown]) << n;
        EXPECT_EQ(Arena::ArenaSprite, arena.arenas[shown]) << n;
    }
    ASSERT_TRUE(MatchHooks::GetArenaSprite);
    EXPECT_EQ(MatchHooks::GetArenaSprite(), arena.arenas[1]) << "what the match's background reads";
    // The hook and the sprite are static and would outlast this world, so both are cleared for the
    // tests that follow.
    MatchHooks::GetArenaSprite = nullptr;
    Arena::ArenaSprite = nullptr;
}

}  // namespace
}  // namespace Quorvel::testing
