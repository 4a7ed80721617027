/*
 * Builds the home's chest, challenge and bomb widgets on a bare canvas and drives them through
 * wallet values, the test clock and their own buttons. Setting a wallet value or moving the clock
 * changes what a widget shows; a tap then opens a dialog on the layer, which the tests identify by
 * the name of the top window. The star tests raise the star count after the chest is built, since
 * it is the rise that sends stars flying. The longer ones stop at chosen times to look at a flight
 * or a shake midway.
 */
#include "game/home/MetaGameWidgets.h"

#include <gtest/gtest.h>

#include "../shell/ShellUiTest.h"
#include "game/home/ChallengesContainer.h"
#include "game/home/ChestDialogTemplates.h"
#include "game/home/ChestOpenWindow.h"
#include "game/home/LevelChestButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/StarEarnAnimation.h"
#include "game/match/MatchHooks.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameButton.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel::testing {
namespace {

using RT = ResourceType;
// One hour in milliseconds, the unit of the test clock.
constexpr int64_t kHour = 3'600'000;

// The widgets as the home builds them, each tapped through its own button.
class MetaGameWidgetsTest : public ShellUiTest {
protected:
    // Ends with StarChestButton::Init because a star chest knows the stars an earlier chest had
    // seen; without the reset, one test's count could suppress or cause a flight in the next.
    MetaGameWidgetsTest() {
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        wallet = &Place<ResourceManager>("Resource Manager");
        ChestDialogTemplates::Register(world->templates());
        manager = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), ChestDialogTemplates::Registry(), 10);
        root = &world->CreateObject("Home");
        SceneUi::MakeCanvas(*root, 0);
        StarChestButton::Init();
    }
    // The match hooks are static, so they are cleared here rather than left set for a test with
    // another world.
    ~MetaGameWidgetsTest() override {
        MatchHooks::MissleCreated = nullptr;
        MatchHooks::BombCreated = nullptr;
        MatchHooks::DiscoBallCreated = nullptr;
        MatchHooks::StarCollected = nullptr;
    }
    // Raises the click on the widget's own button directly, with no pointer or hit test; the
    // widget's object must hold a GameButton.
    static void Tap(engine::Component& widget) { widget.gameObject().GetComponent<GameButton>()->onClick.Raise(); }
    // Empty when no dialog is open, so a missing window fails the name comparison instead of
    // crashing.
    std::string TopName() {
        Window* top = manager->GetTopWindow();
        return top ? top->windowName : "";
    }

    ResourceManager* wallet = nullptr;
    WindowManager* manager = nullptr;
    engine::GameObject* root = nullptr;
};

TEST_F(MetaGameWidgetsTest, ChestButtonsOpenTheChestOrItsInformation) {
    // Level 9 is one short of the level chest at 10, so its tap brings up the information, while
    // 20 stars are enough to open the star chest and are all spent by it.
    wallet->SetResourceValue(RT::CurrentLevel, 9);
    wallet->SetResourceValue(RT::Star, 20);
    LevelChestButton& level = MetaGameWidgets::BuildLevelChest(*root);
    StarChestButton& star = MetaGameWidgets::BuildStarChest(*root, nullptr);
    Step(2);
    EXPECT_EQ(level.descText->text, "To open reach level 10");
    EXPECT_TRUE(star.openText->gameObject().activeSelf());
    Tap(level);
    Step(2);
    EXPECT_EQ(TopName(), "LevelChestWindow");
    // The information dialog is cleared away first, so the next name read from the top belongs to
    // the star chest's tap.
    manager->CloseAllWindows();
    StepSeconds(0.5);
    Tap(star);
    Step();
    EXPECT_EQ(TopName(), ChestOpenWindow::kName);
    StepSeconds(1.1);
    EXPECT_EQ(wallet->GetResourceValue(RT::Star), 0);
    EXPECT_FALSE(star.openText->gameObject().activeSelf());
}

TEST_F(MetaGameWidgetsTest, TheChallengeRowShowsAStartedChallengeAndOpensItsDialog) {
    wallet->SetResourceValue(RT::CurrentLevel, 15);
    Place<ChallengeProducer>("ChallengeProducer");
    ChallengesContainer& row = MetaGameWidgets::BuildChallenges(*root);
    Step();
    // A challenge starts 8 h after it is made, so at 9 h it has run for one; the 11:00:00 left
    // below makes its whole run 12 h.
    now += 9 * kHour;
    row.Refresh();
    Step();
    // Checks for exactly one active button: a second one fails inside the loop, and none at all
    // fails at the assert after it.
    ChallengeButton* shown = nullptr;
    // The casts give the braced list a single element type; the five buttons have different
    // classes.
    for (ChallengeButton* b : {static_cast<ChallengeButton*>(row.missleChallengeButton.get()),
                               static_cast<ChallengeButton*>(row.bombChallengeButton.get()),
                               static_cast<ChallengeButton*>(row.discoBallChallengeButton.get()),
                               static_cast<ChallengeButton*>(row.threeStarChallengeButton.get()),
                               static_cast<ChallengeButton*>(row.victoryChallengeButton.get())})
        if (b->gameObject().activeSelf()) {
            EXPECT_EQ(shown, nullptr);
            shown = b;
        }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TimeText->text, "11:00:00");
    Tap(*shown);
    Step();
    EXPECT_EQ(TopName(), "ChallengeWindow");
}

TEST_F(MetaGameWidgetsTest, EachFlyingStarLeadsItsTrailAndBurstsAsItLands) {
    engine::NullAudioBackend& audio = InstallSound();
    // Starting from zero makes the later 3 a rise of three, one flight for each star.
    wallet->SetResourceValue(RT::Star, 0);
    StarChestButton& chest = MetaGameWidgets::BuildStarChest(*root, nullptr);
    Step(2);
    StarEarnAnimation& flight = *chest.starEarnAnimation;
    engine::ParticleSystem& first = *flight.StarParticles[0];
    wallet->SetResourceValue(RT::Star, 3);
    StepSeconds(1.2);  // the wait, then the first star is off
    ASSERT_TRUE(flight.FlyingStars[0]->activeSelf());
    EXPECT_TRUE(first.isPlaying());
    EXPECT_GT(first.liveCount(), 0);
    const engine::Vec3 star = flight.FlyingStars[0]->transform().position();
    const engine::Vec3 trail = first.transform().position();
    EXPECT_NEAR(star.x, trail.x, 1e-3);
    EXPECT_NEAR(star.y, trail.y, 1e-3) << "the trail follows its star in flight";
    EXPECT_FALSE(flight.StarParticles[2]->isPlaying()) << "the third star waits its turn";
    EXPECT_EQ(chest.particles->liveCount(), 0) << "nothing has landed yet";

    // Steps until the last star is down, but for at most 120 frames, so a star that does not land
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 120 && chest.notReachedStarCount > 0; ++i) Step();
    ASSERT_EQ(chest.notReachedStarCount, 0);
    Step();
    EXPECT_GT(chest.particles->liveCount(), 0) << "the last landing bursts at the chest";
    for (const auto& t : flight.StarParticles) EXPECT_FALSE(t->isPlaying()) << "a landed star sheds no more";
    StepSeconds(1.5);
    for (const auto& t : flight.StarParticles) EXPECT_EQ(t->liveCount(), 0);
    EXPECT_EQ(chest.particles->liveCount(), 0);
    // Keeps the throw and landing clips and drops other sounds; rfind with position 0 is a
    // starts-with test.
    std::vector<std::string> heard;
    for (const auto& p : audio.plays())
        if (p.clip == "card_fly" || p.clip.rfind("star_chest_collect_", 0) == 0) heard.push_back(p.clip);
    // The flights overlap: the first star lands after the second throw and before the third, which
    // is why its chime stands between them.
    EXPECT_EQ(heard, (std::vector<std::string>{"card_fly", "card_fly", "star_chest_collect_1", "card_fly",
                                               "star_chest_collect_2", "star_chest_collect_3"}))
        << "each star's throw, then its landing chime";
}

TEST_F(MetaGameWidgetsTest, AHomeLeftWhileStarsAreInTheAirEndsTheirFlightQuietly) {
    wallet->SetResourceValue(RT::Star, 0);
    StarChestButton& chest = MetaGameWidgets::BuildStarChest(*root, nullptr);
    Step(2);
    wallet->SetResourceValue(RT::Star, 3);
    StepSeconds(1.25);  // the first star flies, the second is leaving
    ASSERT_TRUE(chest.starEarnAnimation->FlyingStars[0]->activeSelf());
    ASSERT_GT(chest.starEarnAnimation->StarParticles[0]->liveCount(), 0);
    root->Destroy();  // the switch into a match unloads the home mid-flight
    // Two more seconds of frames cover the rest of the flight, so leftover steps would have run
    // against the destroyed widgets by now.
    StepSeconds(2);
    EXPECT_EQ(wallet->GetResourceValue(RT::Star), 3) << "the stars were the wallet's all along";
    // The next home counts them without a flight: they were seen before the home went.
    engine::GameObject& next = world->CreateObject("NextHome");
    SceneUi::MakeCanvas(next, 0);
    StarChestButton& again = MetaGameWidgets::BuildStarChest(next, nullptr);
    Step(2);
    EXPECT_EQ(again.notReachedStarCount, 0);
    EXPECT_EQ(again.ShownStars(), 3);
}

TEST_F(MetaGameWidgetsTest, TheBombButtonShakesThenGoesOffOnItsOwnTimeline) {
    ChallengesContainer& row = MetaGameWidgets::BuildChallenges(*root);
    Step();
    BombChallengeButton& bomb = *row.bombChallengeButton;
    bomb.gameObject().SetActive(true);  // as for a started bomb challenge
    Step();
    engine::GameObject& icon = *bomb.bombTransform;
    // Taken before the shaking begins, as the place to measure it from.
    const engine::Vec3 rest = icon.transform().localPosition();
    ASSERT_FALSE(bomb.explodeObject->activeSelf());
    // At 3.2 s the icon shakes but has not gone off; one more second, 4.2 s in all, is past the
    // explosion.
    StepSeconds(3.2);
    EXPECT_GT(engine::Vec3::Distance(icon.transform().localPosition(), rest), 0.01f) << "shaking";
    EXPECT_FALSE(bomb.explodeObject->activeSelf());
    StepSeconds(1.0);
    EXPECT_TRUE(bomb.explodeObject->activeSelf());
    EXPECT_GT(bomb.explodeParticles[0]->liveCount(), 0);
    // The handler can also be called directly: it answers true for its own event and false for a
    // name it does not know.
    EXPECT_TRUE(bomb.OnAnimationEvent("ExplodeBomb"));
    EXPECT_FALSE(bomb.OnAnimationEvent("Other"));
}

}  // namespace
}  // namespace Quorvel::testing
