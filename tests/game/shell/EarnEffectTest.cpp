/*
 * Sends bursts of coins into a resource counter and checks what the counter shows meanwhile. Earn
 * splits an amount into sprites and freezes the counter, and each landing adds one sprite's worth
 * to the frozen value; after the last one the freeze ends and the number counts to the true
 * amount. LockValue, called before the amount changes, freezes the counter at the old number. The
 * tests watch the label's texts, the living sprites and the sounds played.
 */
#include "game/shell/EarnEffect.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/shell/EarnEffectObject.h"

namespace Quorvel::testing {
namespace {

class EarnEffectTest : public ShellUiTest {
protected:
    EarnEffectTest() {
        backend = &InstallSound();
        StepSeconds(0.1);
        engine::GameObject& cam = world->CreateObject("Camera");
        cam.setTag(engine::Camera::kMainTag);
        cam.AddComponent<engine::Camera>();

        world->BeginBuild();
        engine::GameObject& bar = world->CreateObject("TopBar");
        bar.AddComponent<engine::Canvas>();
        engine::GameObject& coins = engine::CreateUiObject(bar, "Coins");
        coins.GetComponent<engine::RectTransform>()->setAnchoredPosition({-300, 850});
        displayer = &coins.AddComponent<ResourceValueDisplayer>();
        displayer->Icon = &engine::CreateUiObject(coins, "Icon").AddComponent<engine::Image>();
        engine::GameObject& text = engine::CreateUiObject(coins, "Value");
        label = &text.AddComponent<engine::Label>();
        number = &text.AddComponent<AnimatedNumberBox>();
        number->Label = label;
        displayer->Value = number;
        effect = &world->CreateObject("CoinEarnEffect").AddComponent<EarnEffect>();
        effect->valueDisplayer = displayer;
        effect->earnEffectObjectPrefab = ShellTemplates::kEarnCoin;
        world->EndBuild();
        // Each test starts from 100, with no sounds on record from the setup.
        number->currentValue(100);
        backend->ClearPlays();
    }
    // Leaves out sprites already marked for destruction, which the search can still return.
    size_t Sprites() {
        size_t n = 0;
        for (EarnEffectObject* s : world->FindObjectsOfType<EarnEffectObject>())
            if (!s->IsDestroying()) ++n;
        return n;
    }
    // Steps until the counter is no longer frozen and nothing flies, noting each new text shown.
    std::vector<std::string> Watch(double limit = 5) {
        // Starts with the text on show, so the first entry is what stood there before any step.
        // Called while nothing is frozen, counting or flying, Watch returns that one entry at
        // once.
        std::vector<std::string> shown{label->text};
        const double until = Now() + limit;
        while (Now() < until && (number->useVirtualValue() || number->isTweening() || Sprites() > 0)) {
            Step();
            if (label->text != shown.back()) shown.push_back(label->text);
        }
        return shown;
    }

    engine::NullAudioBackend* backend = nullptr;
    ResourceValueDisplayer* displayer = nullptr;
    engine::Label* label = nullptr;
    AnimatedNumberBox* number = nullptr;
    EarnEffect* effect = nullptr;
};

TEST_F(EarnEffectTest, SplitsTheAmountIntoSprites) {
    struct Row {
        int count, sprites, worth;
    };
    // Sprites do not carry what fails to divide evenly: 12 gives 2 x 5 with 2 left over, and 250
    // gives 20 x 12 with 10 left over. The final count to the true amount makes up the difference.
    for (Row r : {Row{1, 1, 1}, Row{3, 3, 1}, Row{5, 5, 1}, Row{12, 2, 5}, Row{100, 20, 5}, Row{101, 20, 5},
                  Row{250, 20, 12}, Row{1000, 20, 50}}) {
        const EarnEffect::Split s = effect->SplitOf(r.count);
        EXPECT_EQ(s.sprites, r.sprites) << r.count;
        EXPECT_EQ(s.worth, r.worth) << r.count;
    }
}

TEST_F(EarnEffectTest, AfterLockValueTheCounterStepsAsEachSpriteLands) {
    effect->LockValue();
    number->value(112);  // the wallet moves
    effect->Earn(12, 0);
    // One sound for the burst, though 12 makes two sprites.
    EXPECT_EQ(EffectsPlayed(*backend), std::vector<std::string>{"ui_coin_collect"});
    const std::vector<std::string> shown = Watch();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(shown.begin(), shown.begin() + 3)),
              (std::vector<std::string>{"100", "105", "110"}));
    EXPECT_EQ(shown.back(), "112") << "then it counts to the true amount";
    EXPECT_EQ(effect->SpawnedCount, 0);
}

// Frozen at the target, not at what a running count shows.
TEST_F(EarnEffectTest, WithoutLockValueItCountsOnFromTheNewAmountAndBack) {
    number->value(112);
    // Three frames are too few for the count from 100 to 112 to end.
    Step(3);
    effect->Earn(12, 0);
    const std::vector<std::string> shown = Watch();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_NE(shown[0], "112") << "the count was still running";
    // The freeze jumps to 112, the two landings add 5 each, and the release counts back down.
    EXPECT_EQ((std::vector<std::string>(shown.begin() + 1, shown.begin() + 4)),
              (std::vector<std::string>{"112", "117", "122"}));
    EXPECT_EQ(shown.back(), "112");
}

TEST_F(EarnEffectTest, TheBurstIsMadeWithin200MsAndLandsTwoSecondsLater) {
    const double start = Now();
    effect->Earn(100, 0);
    double allMadeAt = -1, firstLandedAt = -1;
    // Runs past 2.2 s, by which time the last sprite has landed.
    while (Now() < start + 3) {
        Step();
        if (allMadeAt < 0 && Sprites() == 20) allMadeAt = Now();
        if (firstLandedAt < 0 && number->value() > 100) firstLandedAt = Now();
    }
    EXPECT_LE(allMadeAt - start, 0.2 + kFrame);
    EXPECT_NEAR(firstLandedAt - start, 2.0, 2 * kFrame);
    EXPECT_EQ(Sprites(), 0u);
    EXPECT_EQ(number->value(), 100);
    // The label may still be counting back from 200 when the loop ends, so this waits for it.
    Watch();
    EXPECT_EQ(label->text, "100") << "20 x 5 landed, then back to the true amount";
}

TEST_F(EarnEffectTest, OverlappingCallsStayFrozenUntilTheLastLanding) {
    effect->LockValue();
    number->value(110);
    effect->Earn(5, 0);
    StepSeconds(0.5);
    effect->Earn(5, 0);
    // Now 2.2 s after the first Earn and 1.7 s after the second, whose sprites land from 2.5 s on.
    // The next 0.5 s brings those in as well and ends the freeze.
    StepSeconds(1.7);  // the first five are in
    EXPECT_TRUE(number->useVirtualValue());
    EXPECT_EQ(number->value(), 105);
    StepSeconds(0.5);
    EXPECT_FALSE(number->useVirtualValue());
    StepSeconds(1.1);
    EXPECT_EQ(label->text, "110");
}

TEST_F(EarnEffectTest, DestroyingItDuringTheDelaySpawnsNothing) {
    // The first pass destroys the fixture's effect, so the second makes its own and takes the lock
    // before Earn. Both destroy it halfway through the 1 s delay.
    for (bool locked : {false, true}) {
        if (locked) {
            effect = &world->CreateObject("Again").AddComponent<EarnEffect>();
            effect->valueDisplayer = displayer;
            effect->earnEffectObjectPrefab = ShellTemplates::kEarnCoin;
            effect->LockValue();
        }
        effect->Earn(10, 1.0f);
        StepSeconds(0.5);
        effect->gameObject().Destroy();
        for (int i = 0; i < 200; ++i) {
            Step();
            ASSERT_EQ(Sprites(), 0u);
        }
        // Earn has not frozen the number while its delay runs, and a freeze made by LockValue
        // outlives the effect.
        EXPECT_EQ(number->useVirtualValue(), locked) << "the freeze is as it was";
    }
}

TEST_F(EarnEffectTest, ACountOfZeroOrLessDoesNothing) {
    effect->Earn(0, 0);
    effect->Earn(-3, 0);
    Step(3);
    EXPECT_TRUE(backend->plays().empty());
    EXPECT_FALSE(number->useVirtualValue());
    EXPECT_EQ(Sprites(), 0u);
}

}  // namespace
}  // namespace Quorvel::testing
