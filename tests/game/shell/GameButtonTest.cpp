/*
 * Drives one button with simulated taps and checks its events, sound, look and press animation.
 * The fixture installs a recording audio backend and logs press, release and click in order, with
 * the number of sounds played so far attached to each click. Tests then press, release or tap at
 * the button's centre and step time, since both the animation and the limit on repeated sounds
 * depend on the clock.
 */
#include "game/shell/GameButton.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel::testing {
namespace {

class GameButtonTest : public ShellUiTest {
protected:
    GameButtonTest() {
        backend = &InstallSound();
        canvas = &world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = &ShellTemplates::BuildButton(*canvas, "Play", {0, 0}, {400, 160}, "button_green", "Play");
        button->onPress.Connect([this] { log.push_back("press"); }).Release();
        button->onRelease.Connect([this] { log.push_back("release"); }).Release();
        // Recording the sound count inside the handler reveals the order: 0 means that the click
        // event came before its own sound.
        button->onClick.Connect([this] { log.push_back("click:" + std::to_string(EffectsPlayed(*backend).size())); })
            .Release();
        StepSeconds(0.1);  // clear of the first sound interval
    }
    engine::Vec2 Centre() { return CentreOf(button->gameObject()); }
    float ContentScale() { return button->content->transform().localScale().x; }

    engine::NullAudioBackend* backend = nullptr;
    engine::GameObject* canvas = nullptr;
    GameButton* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(GameButtonTest, AClickRaisesOnClickThenPlaysTheClickSound) {
    Tap(Centre());
    // The sound count seen by the click handler: the event comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click:0"}));
    EXPECT_EQ(EffectsPlayed(*backend), std::vector<std::string>{"click"});
}

TEST_F(GameButtonTest, ReleasingOutsideIsNoClick) {
    Press(Centre());
    // The pointer leaves the button while still held down. The button gets its release event, but
    // no click and so no sound.
    engine::Input::QueuePointerMove({5, 5});
    Step();
    Release({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    EXPECT_TRUE(backend->plays().empty());
}

TEST_F(GameButtonTest, TwoClicksWithinTheIntervalSoundOnce) {
    GameButton& other = ShellTemplates::BuildButton(*canvas, "Other", {0, -400}, {400, 160}, "button_blue", "Other");
    int otherClicks = 0;
    other.onClick.Connect([&] { ++otherClicks; }).Release();
    Tap(Centre());
    Tap(CentreOf(other.gameObject()));  // two frames later: 0.03 s
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(EffectsPlayed(*backend), std::vector<std::string>{"click"});
    // Moves past the interval since the last sound, so the next tap is heard again and the total
    // becomes 2.
    StepSeconds(0.05);
    Tap(Centre());
    EXPECT_EQ(EffectsPlayed(*backend).size(), 2u);
}

TEST_F(GameButtonTest, AnInactiveButtonLooksOffButStillClicks) {
    EXPECT_TRUE(button->active());
    EXPECT_FALSE(button->background->grey);
    // This flag changes only the look, grey background and label colour. Code that must block the
    // action has to check it separately, as the click still arrives.
    button->active(false);
    EXPECT_TRUE(button->background->grey);
    EXPECT_EQ(button->label->color, button->DeactiveTextColor);
    Tap(Centre());
    EXPECT_EQ(log.back(), "click:0");
    button->active(true);
    EXPECT_FALSE(button->background->grey);
    EXPECT_EQ(button->label->color, button->activeTextColor);
}

TEST_F(GameButtonTest, TheContentShrinksWhilePressedAndSpringsBack) {
    Press(Centre());
    StepSeconds(0.1);
    // Only the content object scales; the button's own rectangle is where the tap lands.
    EXPECT_NEAR(ContentScale(), 0.9f, 1e-4);
    Release(Centre());
    const double released = Now() - kFrame;  // the release was handled at the start of that frame
    // Up to this point 0.05 s have passed since the release, and the content has not begun to
    // grow.
    StepSeconds(0.05 - kFrame);
    EXPECT_NEAR(ContentScale(), 0.9f, 1e-4) << "waits 0.05 s";
    bool overshot = false;
    // The small tolerance keeps rounding in the summed frame times from adding one more frame.
    // Each frame is looked at because the overshoot above 1 is brief and gone by the end.
    while (Now() < released + 0.35 - 1e-9) {
        Step();
        overshot = overshot || ContentScale() > 1.0f;
    }
    EXPECT_TRUE(overshot) << "an elastic spring";
    EXPECT_NEAR(ContentScale(), 1, 1e-4);
}

TEST_F(GameButtonTest, LoadingSwapsTheLabelsAndIconForTheBusyIndicator) {
    engine::GameObject& spinner = engine::CreateUiObject(button->gameObject(), "Loading");
    engine::GameObject& iconObject = engine::CreateUiObject(*button->content, "Icon");
    button->icon = &iconObject.AddComponent<engine::Image>();
    spinner.SetActive(false);

    // With no LoadingObject set the request is ignored altogether: the state stays false and the
    // label stays visible, so the button never ends up blank.
    button->Loading(true);
    EXPECT_FALSE(button->Loading()) << "nothing to show without a loading object";
    EXPECT_TRUE(button->label->gameObject().activeSelf());

    button->LoadingObject = &spinner;  // no second label: that part is simply absent
    button->Loading(true);
    EXPECT_TRUE(spinner.activeSelf());
    EXPECT_FALSE(button->label->gameObject().activeSelf());
    EXPECT_FALSE(iconObject.activeSelf());
    button->Loading(false);
    EXPECT_FALSE(spinner.activeSelf());
    EXPECT_TRUE(button->label->gameObject().activeSelf());
    EXPECT_TRUE(iconObject.activeSelf());
}

TEST_F(GameButtonTest, TextAndIconReachTheirParts) {
    button->text("Go");
    EXPECT_EQ(button->label->text, "Go");
    EXPECT_EQ(button->text(), "Go");
    EXPECT_EQ(button->Icon(), nullptr) << "no icon part";
    // Setting an icon on a button without an icon part must do nothing. There is no value to
    // check, so the test passes if the call returns.
    button->Icon(engine::SpriteAtlas::Get("coin"));
}

TEST_F(GameButtonTest, ANonInteractableGroupSilencesIt) {
    // The group sits on the canvas, the button's parent, so the setting reaches down to its
    // children. Even the press animation stays off.
    canvas->AddComponent<engine::CanvasGroup>().interactable = false;
    Tap(Centre());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(backend->plays().empty());
    EXPECT_FLOAT_EQ(ContentScale(), 1);
}

}  // namespace
}  // namespace Quorvel::testing
