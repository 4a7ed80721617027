/*
 * Checks the challenge countdown in two layers: first the pure calculation from a challenge and
 * two times to a label, a background and a wait, then the buttons and the dialog on a built home.
 * The fixture's producer makes one challenge, and the tests move the fixture's clock and the
 * frames separately to bring it to its start, its completion or its end. Progress reaches the
 * producer through the match hooks or by direct calls, and the tests read the result off the
 * button, the dialog and the wallet.
 */
#include "game/home/ChallengeButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/ShellUiTest.h"
#include "engine/render/SpriteAtlas.h"
#include "game/home/ChallengeCountdown.h"
#include "game/home/ChallengeWindow.h"
#include "game/home/ChallengesContainer.h"
#include "game/home/ChestDialogTemplates.h"
#include "game/match/MatchHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel::testing {
namespace {

using RT = ResourceType;
using BG = ChallengeCountdown::TimeBG;
constexpr int64_t kHour = 3'600'000;

TEST(ChallengeCountdownTest, LabelBackgroundAndNextWaitByState) {
    struct Row {
        const char* name;
        int value;         // of 10
        int64_t remaining; // ms to the end
        const char* label;
        BG bg;
        double wait;
        bool ended;
    };
    // The wait runs to the next change of the seconds: 62'345 ms is 62 whole seconds, shown as
    // 01:02, and 345 ms over, so 0.345 s. A remainder of zero gives a full second, not a wait of
    // zero. Once ended, the label is Finished either way, and only the background tells a complete
    // challenge from an incomplete one.
    const std::vector<Row> rows = {
        {"running", 3, 62'345, "01:02", BG::Normal, 0.345, false},
        {"whole second", 3, 62'000, "01:02", BG::Normal, 1.0, false},
        {"last ms", 3, 1, "00:00", BG::Normal, 0.001, false},
        {"complete before the end", 10, 5 * kHour, "Completed", BG::Active, 1.0, false},
        {"ended incomplete", 3, 0, "Finished", BG::Expired, 1.0, true},
        {"ended complete", 10, -2'500, "Finished", BG::Active, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ChallengeProducer::ChallengeInfo c;
        c.RequiredValue = 10;
        c.Value = r.value;
        c.EndTime = 1'000'000'000;
        // The current time is worked back from the end, so a remaining time of -2'500 puts it 2.5
        // s past the end.
        const auto tick = ChallengeCountdown::At(c, c.EndTime, c.EndTime - r.remaining);
        EXPECT_EQ(tick.label, r.label);
        EXPECT_EQ(tick.background, r.bg);
        EXPECT_DOUBLE_EQ(tick.waitSeconds, r.wait);
        EXPECT_EQ(tick.ended, r.ended);
    }
}

// A home with the producer, the challenge buttons and the challenge dialog.
class ChallengeButtonTest : public ShellUiTest {
protected:
    ChallengeButtonTest() {
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        wallet = &Place<ResourceManager>("Resource Manager");
        wallet->SetResourceValue(RT::CurrentLevel, 15);
        ChestDialogTemplates::Register(world->templates());
        manager = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), ChestDialogTemplates::Registry(), 10);
        // Taken just before the producer makes its challenge, because the tests count the start (8
        // h) and the end (20 h) from this moment.
        created = now;
        producer = &Place<ChallengeProducer>("ChallengeProducer");  // makes one first-family challenge
        auto& go = world->CreateObject("Challenges");
        container = &go.AddComponent<ChallengesContainer>();
        container->missleChallengeButton = &Add<MissleChallengeButton>("Missle");
        container->bombChallengeButton = &Add<BombChallengeButton>("Bomb");
        container->discoBallChallengeButton = &Add<DiscoBallChallengeButton>("Disco");
        container->threeStarChallengeButton = &Add<ThreeStarChallengeButton>("ThreeStar");
        container->victoryChallengeButton = &Add<VictoryChallengeButton>("Victory");
        Step();
    }
    // The hooks are static and outlive the fixture. They are cleared here, before the base class
    // takes the world down, so that no later test calls into a producer that is gone.
    ~ChallengeButtonTest() override {
        MatchHooks::MissleCreated = nullptr;
        MatchHooks::BombCreated = nullptr;
        MatchHooks::DiscoBallCreated = nullptr;
        MatchHooks::StarCollected = nullptr;
    }
    template <class B>
    B& Add(const char* name) {
        B& made = world->CreateObject(name).template AddComponent<B>();
        // The shared fields are set through the base type, so B must derive from ChallengeButton.
        ChallengeButton& button = made;
        button.TimeText = &engine::CreateUiObject(button.gameObject(), "Time").AddComponent<engine::Label>();
        button.TimeContainerBG = &engine::CreateUiObject(button.gameObject(), "BG").AddComponent<engine::Image>();
        button.TimeBG_Normal = engine::SpriteAtlas::Get("button_blue");
        button.TimeBG_Active = engine::SpriteAtlas::Get("button_green");
        button.TimeBG_Expired = engine::SpriteAtlas::Get("button_grey");
        return made;
    }
    ChallengeButton& Shown() {
        for (ChallengeButton* b : Buttons())
            if (b->gameObject().activeSelf()) return *b;
        // Records the failure but still returns a real button, so the caller's reference stays
        // valid and the test can run on.
        ADD_FAILURE() << "no button shown";
        return *container->missleChallengeButton;
    }
    std::vector<ChallengeButton*> Buttons() {
        return {container->missleChallengeButton.get(), container->bombChallengeButton.get(),
                container->discoBallChallengeButton.get(), container->threeStarChallengeButton.get(),
                container->victoryChallengeButton.get()};
    }
    int ShownCount() {
        int n = 0;
        for (ChallengeButton* b : Buttons()) n += b->gameObject().activeSelf();
        return n;
    }
    // The wall clock moves on, then a refresh (the list changes) and a frame.
    void ClockTo(int64_t t) {
        now = t;
        container->Refresh();
        Step();
    }
    void CompleteIt() {
        // Needs an active challenge: at() throws on an empty list. One hook call with the full
        // required value completes it. The default branch stands for the disco ball kind, so star
        // and victory challenges need cases of their own if the producer ever starts with one.
        const auto& c = *producer->ActiveChallenges.at(0);
        switch (c.Type) {
            case ChallengeProducer::ChallengeType::MissleChallenge: MatchHooks::MissleCreated(c.RequiredValue); break;
            case ChallengeProducer::ChallengeType::BombChallenge: MatchHooks::BombCreated(c.RequiredValue); break;
            default: MatchHooks::DiscoBallCreated(c.RequiredValue); break;
        }
    }

    ResourceManager* wallet = nullptr;
    WindowManager* manager = nullptr;
    ChallengeProducer* producer = nullptr;
    ChallengesContainer* container = nullptr;
    int64_t created = 0;
};

TEST_F(ChallengeButtonTest, AButtonShowsOnlyFromTheStartAndFinishesAtTheEnd) {
    ASSERT_EQ(producer->ActiveChallenges.size(), 1u);
    EXPECT_EQ(ShownCount(), 0);
    // One millisecond either side of the 8 h start pins down the moment the button appears.
    ClockTo(created + 8 * kHour - 1);
    EXPECT_EQ(ShownCount(), 0);
    ClockTo(created + 8 * kHour + 1);
    ASSERT_EQ(ShownCount(), 1);
    ChallengeButton& button = Shown();
    EXPECT_EQ(static_cast<int>(button.challengeInfo->Type), static_cast<int>(producer->ActiveChallenges[0]->Type));
    EXPECT_EQ(button.TimeText->text, "12:00:00");  // 1 ms short of 12 h, rounded
    EXPECT_EQ(button.TimeContainerBG->sprite, button.TimeBG_Normal);
    // The countdown ticks on its own.
    now += 2000;
    // Frames do not move the wall clock, so both are advanced. No refresh is called: the new label
    // can only come from the button's own countdown.
    StepSeconds(2.1);
    EXPECT_EQ(button.TimeText->text, "11:59:58");

    now = created + 20 * kHour;
    // An incomplete challenge waits at most 1 s between ticks, so 1.1 s is sure to include one
    // after the end.
    StepSeconds(1.1);
    EXPECT_EQ(button.TimeText->text, "Finished");
    EXPECT_EQ(button.TimeContainerBG->sprite, button.TimeBG_Expired);
}

TEST_F(ChallengeButtonTest, CompletingShowsCompletedAndTheDialogCollectsThePrize) {
    ClockTo(created + 9 * kHour);
    CompleteIt();  // through the match's hook
    StepSeconds(1.1);  // the label follows at the countdown's next tick
    ChallengeButton& button = Shown();
    EXPECT_EQ(button.TimeText->text, "Completed");
    EXPECT_EQ(button.TimeContainerBG->sprite, button.TimeBG_Active);

    button.OpenChallenge();
    Step();
    Window* shell = manager->GetTopWindow();
    ASSERT_NE(shell, nullptr);
    auto* dialog = dynamic_cast<ChallengeWindow*>(shell->Content.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->RecieveButtonContainer->activeSelf());
    EXPECT_FALSE(dialog->ProgressContainer->activeSelf());
    EXPECT_EQ(dialog->PrizeValue->text, "100");
    EXPECT_EQ(dialog->TimeText->text, "Completed");
    const std::string desc = dialog->DescText->text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the text is left open because the kind of challenge is not fixed.
    EXPECT_EQ(desc.rfind("Create ", 0), 0u) << desc;

    Step();  // a dialog refuses to close in its first frame
    const int coins = wallet->GetResourceValue(RT::Coin);
    dialog->GetReward();
    EXPECT_EQ(wallet->GetResourceValue(RT::Coin), coins + 100);
    // No frame runs between the reward and these checks: the challenge must leave the list and its
    // button must hide within the call itself. Only the dialog gets time to close.
    EXPECT_TRUE(producer->ActiveChallenges.empty());
    EXPECT_EQ(ShownCount(), 0);
    StepSeconds(0.5);
    EXPECT_FALSE(manager->isAnyWindowShown());
}

TEST_F(ChallengeButtonTest, TheDialogOfAnIncompleteChallengeShowsItsProgress) {
    ClockTo(created + 9 * kHour);
    // The test does not know which kind was made, so it reports 3 of each. Only the matching kind
    // may count, which is why the progress below is 3 and not 9.
    producer->MissleCreated(3);
    producer->BombCreated(3);
    producer->DiscoBallCreated(3);
    Shown().OpenChallenge();
    Step();
    auto* dialog = dynamic_cast<ChallengeWindow*>(manager->GetTopWindow()->Content.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->RecieveButtonContainer->activeSelf());
    EXPECT_TRUE(dialog->ProgressContainer->activeSelf());
    EXPECT_EQ(dialog->ProgressBox->realValue(), 3);
    // The challenge ends 20 h after its creation and the clock stands at 9 h, which leaves 11 h.
    EXPECT_EQ(dialog->TimeText->text, "11:00:00");
}

}  // namespace
}  // namespace Quorvel::testing
