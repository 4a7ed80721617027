/*
 * Checks the home screen's bar of coins and hearts against the wallet, the stored end of unlimited
 * hearts and a clock set by hand. PlaceHome has to come before PlaceBar, since it provides the
 * wallet and the stored state the bar reads when it starts. Time has two sides here: `now` is the
 * clock from which remaining time is computed, and StepSeconds runs the frames in which the bar
 * gets to tick. A test therefore moves `now` first and then steps until a tick has read it.
 */
#include "game/home/TopBar.h"

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "game/home/AddLifeWindow.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace Quorvel::testing {
namespace {

class TopBarTest : public HomeTest {
protected:
    TopBar& PlaceBar() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        SceneUi::MakeCanvas(canvas, 0);
        engine::GameObject& go = SceneUi::Child(canvas, "TopBar", {1080, 220}, {0, 820});
        // The bar's fields are wired while the object is inactive, so that it finds its displays
        // in place when it is switched on.
        go.SetActive(false);
        auto& bar = go.AddComponent<TopBar>();
        bar.CoinValue = SceneUi::AddValueDisplayer(SceneUi::AddCounter(go, "Coins", "coin", {-220, 0}));
        AnimatedNumberBox& hearts = SceneUi::AddCounter(go, "Hearts", "heart", {220, 0});
        bar.HeartValue = SceneUi::AddValueDisplayer(hearts);
        heartTap = &hearts.gameObject().AddComponent<EmptyEventTrigger>();
        bar.HeartPorduceTime = &SceneUi::AddLabel(go, "Time", "", 40, {360, 60}, {220, -85});
        bar.HeartInfiniteObject = &SceneUi::AddLabel(go, "Infinite", "inf", 40, {200, 60}, {220, 0}).gameObject();
        go.SetActive(true);
        Step();
        return bar;
    }
    std::string TimeText() { return TopBar::Instance()->HeartPorduceTime->text; }
    // Looks at whether the number's label is switched on, not at its text, since unlimited hearts
    // hide the label and show the sign instead.
    bool NumberShown() { return TopBar::Instance()->HeartValue->Value->Label->gameObject().activeSelf(); }
    bool SignShown() { return TopBar::Instance()->HeartInfiniteObject->activeSelf(); }

    EmptyEventTrigger* heartTap = nullptr;
};

TEST(TopBarCountdown, WaitsToTheNextWholeSecond) {
    struct Case {
        int64_t remaining, wait;
    };
    // The wait is the part over a whole second: 62'345 gives 345. A whole 62'000 gives a full
    // second instead of 0, which would tick again at once; a time that is used up gives 0.
    for (const Case& c : {Case{62'345, 345}, Case{62'000, 1'000}, Case{1, 1}, Case{0, 0}, Case{-5, 0}})
        EXPECT_EQ(TopBar::WaitToNextSecond(c.remaining), c.wait) << c.remaining;
    EXPECT_EQ(TopBar::RemainingText(-4'000), TopBar::RemainingText(0)) << "a past time reads as none left";
}

TEST_F(TopBarTest, ShowsTheWalletAndMaximumWithFullHearts) {
    PlaceHome();
    PlaceBar();
    EXPECT_EQ(TopBar::Instance()->CoinValue->Value->Label->text, "200");
    EXPECT_EQ(TopBar::Instance()->HeartValue->Value->Label->text, "5");
    EXPECT_EQ(TimeText(), TopBar::kMaximumText);
    EXPECT_TRUE(NumberShown());
    EXPECT_FALSE(SignShown());

    wallet->SetResourceValue(ResourceType::Coin, 75);
    Step();
    EXPECT_EQ(TopBar::Instance()->CoinValue->Value->Label->text, "75") << "set at once on a change";
}

TEST_F(TopBarTest, CountsDownToTheNextHeartAndTakesItWhenDue) {
    PlaceHome();
    PlaceBar();
    wallet->SetResourceValue(ResourceType::Heart, 3);  // a period starts now
    Step();
    EXPECT_EQ(TimeText(), TopBar::RemainingText(Game_Config::HeartProducerGenerateDuration));
    now += Game_Config::HeartProducerGenerateDuration - 61'500;
    // Just over a second, so that a tick falls within it whatever part of a second it waited for.
    // The text shows 61'500 left because `now` did not move with the frames.
    StepSeconds(1.01);
    EXPECT_EQ(TimeText(), TopBar::RemainingText(61'500)) << "ticks follow the clock";

    now += 61'500;
    StepSeconds(1.01);
    EXPECT_EQ(Amount(ResourceType::Heart), 4) << "the due heart is taken";
    EXPECT_EQ(TopBar::Instance()->HeartValue->Value->Label->text, "4");
    EXPECT_EQ(TimeText(), TopBar::RemainingText(Game_Config::HeartProducerGenerateDuration)) << "the next period";
}

TEST_F(TopBarTest, UnlimitedHeartsHideTheNumberUntilTheyEnd) {
    PlaceHome();
    // Stored before the bar exists, as the bar reads it on starting. The key holds the end as text
    // in milliseconds.
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, std::to_string(now + 90'250));
    PlaceBar();
    EXPECT_FALSE(NumberShown());
    EXPECT_TRUE(SignShown());
    EXPECT_EQ(TimeText(), TopBar::RemainingText(90'250));

    now += 90'250;
    // With 90'250 left the first wait is 250 milliseconds, so 0.3 seconds reach the tick that sees
    // the end.
    StepSeconds(0.3);
    EXPECT_TRUE(NumberShown()) << "the counter returns at their end";
    EXPECT_FALSE(SignShown());
    EXPECT_EQ(TimeText(), TopBar::kMaximumText);
}

TEST_F(TopBarTest, ADamagedUnlimitedHeartsEndReadsAsNone) {
    PlaceHome();
    // Set up before the bar starts, so that the error about the unreadable end is caught.
    LogRecorder log;
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, "soon");
    PlaceBar();
    EXPECT_TRUE(NumberShown());
    EXPECT_EQ(TimeText(), TopBar::kMaximumText);
    EXPECT_GE(log.Errors("unlimited hearts"), 1);
}

TEST_F(TopBarTest, TappingTheHeartsOffersOneOnlyBelowTheMaximum) {
    PlaceHome();
    PlaceBar();
    heartTap->onClick.Raise();
    StepSeconds(0.3);
    EXPECT_FALSE(windows->isAnyWindowShown()) << "full hearts: nothing";

    wallet->SetResourceValue(ResourceType::Heart, 4);
    // An unrelated dialog is open, to show that the tap closes it before the offer appears.
    windows->CreateWindow("QuitWindow");
    StepSeconds(0.3);
    heartTap->onClick.Raise();
    StepSeconds(0.5);
    EXPECT_EQ(OpenCount("QuitWindow"), 0) << "other dialogs closed";
    EXPECT_EQ(OpenCount(AddLifeWindow::kName), 1);

    // The offer has to be gone first, or the count of 1 below would prove nothing. This tap goes
    // through the input system rather than raising the event directly.
    windows->CloseAllWindows();
    StepSeconds(0.5);
    Tap(heartTap->gameObject());
    StepSeconds(0.3);
    EXPECT_EQ(OpenCount(AddLifeWindow::kName), 1) << "a finger on the hearts reaches the tap target";
}

}  // namespace
}  // namespace Quorvel::testing
