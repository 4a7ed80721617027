/*
 * Exercises the short-lived text toasts and the manager that owns them. Show creates the manager
 * on demand and hangs each toast under it as a child, which is how the helpers find them. The
 * manager also watches the wallet's coin value from frame to frame until it finds a wallet, then
 * toasts each rise as it happens. Timing tests step the clock to known moments, and sizing tests
 * read the layout right after Show.
 */
#include "game/shell/FloatingTextManager.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/shell/GameButton.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel::testing {
namespace {

class FloatingTextManagerTest : public ShellUiTest {
protected:
    // The toasts on screen, oldest first.
    std::vector<engine::GameObject*> Toasts() {
        std::vector<engine::GameObject*> out;
        FloatingTextManager* m = FloatingTextManager::Instance();
        // Before the first Show or Bootstrap there is no manager, which counts as no toasts.
        if (!m) return out;
        for (size_t i = 0; i < m->gameObject().childCount(); ++i) {
            engine::GameObject* c = m->gameObject().child(i);
            // A destroyed toast can still be listed as a child for the rest of the frame, so it is
            // left out.
            if (c->name() == "FloatingText" && !c->IsDestroying()) out.push_back(c);
        }
        return out;
    }
    static std::string TextOf(engine::GameObject* toast) { return toast->FindChild("Text")->GetComponent<engine::Label>()->text; }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (engine::GameObject* t : Toasts()) out.push_back(TextOf(t));
        return out;
    }
    static engine::RectTransform& Rect(engine::GameObject* toast) { return *toast->GetComponent<engine::RectTransform>(); }
    static float Alpha(engine::GameObject* toast) { return toast->GetComponent<engine::CanvasGroup>()->alpha; }

    ResourceManager& StartWallet() {
        Place<PlayerPrefsHelper>("PlayerPrefsHelper");
        return Place<ResourceManager>("Resource Manager");
    }
};

TEST_F(FloatingTextManagerTest, ShowMakesTheManagerAndAToastThatGoesAfterItsTime) {
    FloatingTextManager::Show("");
    EXPECT_EQ(FloatingTextManager::Instance(), nullptr) << "an empty text shows nothing";
    FloatingTextManager::Show("Not enough coins");
    FloatingTextManager* m = FloatingTextManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name(), "FloatingTextManager");
    EXPECT_EQ(m->canvas->sortingOrder, 32767);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Not enough coins"});
    world->scenes().LoadScene("Other");  // it lives for the whole run
    Step();
    EXPECT_EQ(FloatingTextManager::Instance(), m);
    // One frame plus 1.5 s have passed and the toast is still there. The next 0.06 s carry it past
    // its end at about 1.55 s, so the two checks bracket the lifetime.
    StepSeconds(1.5);
    EXPECT_EQ(Toasts().size(), 1u);
    StepSeconds(0.06);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(FloatingTextManagerTest, AToastFadesInDriftsDownAndFadesOut) {
    FloatingTextManager::Show("Payment canceled");
    engine::GameObject* t = Toasts().at(0);
    EXPECT_EQ(Rect(t).anchorMin(), (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(Rect(t).pivot(), (engine::Vec2{0.5f, 1}));
    EXPECT_FLOAT_EQ(Rect(t).anchoredPosition().y, -120) << "its top edge 120 units below the top";
    EXPECT_FLOAT_EQ(Alpha(t), 0);
    Step();
    // As the first Step has already advanced the animation by one frame, its time zero is one
    // frame before Now().
    const double start = Now() - kFrame;
    StepTo(start + 0.15);
    EXPECT_FLOAT_EQ(Alpha(t), 1);
    EXPECT_NEAR(Rect(t).anchoredPosition().y, -120, 1e-3);
    // The toast stays fully opaque until at least 1.25 s. By 1.35 s it is fading and has drifted
    // over 20 units down from -120.
    StepTo(start + 1.25);
    EXPECT_FLOAT_EQ(Alpha(t), 1) << "the fade-out ends with the drift";
    StepTo(start + 1.35);
    EXPECT_LT(Alpha(t), 1);
    EXPECT_LT(Rect(t).anchoredPosition().y, -140);
    // The last frame before the toast goes: still faintly visible, and never lower than -144,
    // which is 24 units below where it began.
    StepTo(start + 1.55 - kFrame);
    EXPECT_GT(Alpha(t), 0);
    EXPECT_GT(Rect(t).anchoredPosition().y, -144);
}

TEST_F(FloatingTextManagerTest, ToastsDoNotQueueAndTakeNoInput) {
    engine::GameObject& canvas = world->CreateObject("Screen");
    canvas.AddComponent<engine::Canvas>();
    // Places the button's centre 150 units below the top of a 1920-unit-high canvas. A toast
    // starts 120 below the top, is at least 56 high and drifts at most 24, so it covers that
    // centre the whole time.
    GameButton& under = ShellTemplates::BuildButton(canvas, "Under", {0, 960 - 150}, {600, 120}, "button_blue", "");
    int clicks = 0;
    under.onClick.Connect([&] { ++clicks; }).Release();
    FloatingTextManager::Show("first");
    FloatingTextManager::Show("second");
    auto toasts = Toasts();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(TextOf(toasts[1]), "second") << "the newer is drawn over the older";
    StepSeconds(0.5);
    EXPECT_EQ(Rect(toasts[0]).anchoredPosition(), Rect(toasts[1]).anchoredPosition()) << "one place";
    Tap(under.gameObject());
    EXPECT_EQ(clicks, 1) << "the toast lets the tap through";
}

// The widest toast is a fraction of the canvas width in reference units, whatever the screen.
TEST_F(FloatingTextManagerTest, TheBoxFitsItsTextWithinTheCap) {
    struct Screen {
        int w, h;
    };
    const std::string longText =
        "Payment result saved. Rewards will be delivered automatically the next time the game starts";
    for (Screen s : {Screen{540, 960}, Screen{1440, 3120}, Screen{1200, 1600}}) {
        engine::Screen::SetSize(s.w, s.h);
        // The canvas is always 1920 units high, so its width is w * 1920 / h. For 540x960 that
        // gives 1080 units and a cap of 864; for 1200x1600 it gives 1440 and 1152.
        const float cap = 0.8f * s.w * 1920.0f / s.h;
        FloatingTextManager::Show(longText);
        // Toasts from the earlier sizes are still on screen, so the newest one is taken.
        engine::GameObject* t = Toasts().back();
        const engine::Vec2 size = Rect(t).size();
        EXPECT_NEAR(size.x, cap, 0.01f) << s.w << "x" << s.h;
        auto* label = t->FindChild("Text")->GetComponent<engine::Label>();
        // The box is 48 units wider and 20 units higher than its label, so the cap applies to the
        // box and not to the text.
        EXPECT_NEAR(label->rectTransform().size().x, cap - 48, 0.01f);
        EXPECT_GT(label->Layout().lines.size(), 1u) << "long text wraps";
        EXPECT_NEAR(size.y, label->preferredHeight() + 20, 0.01f);
    }
    FloatingTextManager::Show("i");
    engine::GameObject* small = Toasts().back();
    EXPECT_FLOAT_EQ(Rect(small).size().x, 80) << "never narrower than 80";
    const float line = small->FindChild("Text")->GetComponent<engine::Label>()->preferredHeight();
    EXPECT_FLOAT_EQ(Rect(small).size().y, std::max(56.0f, line + 20)) << "never lower than 56";
    FloatingTextManager::Show("Sign out failed. Please try again");
    // A text of middling length lies strictly between both limits, which shows that the width
    // follows the text.
    const float width = Rect(Toasts().back()).size().x;
    EXPECT_GT(width, 80);
    EXPECT_LT(width, 0.8f * engine::Canvas::size().x);
}

TEST_F(FloatingTextManagerTest, RisingCoinsAreToasted) {
    FloatingTextManager::Bootstrap();
    Step(3);  // no wallet yet: it waits
    ResourceManager& wallet = StartWallet();
    // The manager first sees the wallet in the next Step and takes 100 as its baseline, so coins
    // already owned are not reported as a gain.
    wallet.SetResourceValue(ResourceType::Coin, 100);  // before the manager saw the wallet
    Step();
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(FloatingTextManager::Instance()->lastCoinValue, 100);

    struct Row {
        ResourceType type;
        int value;
        std::vector<std::string> toasts;
    };
    // Each coin value is compared with the one before it, not with the highest so far. After 150
    // falls to 120, a rise to 130 therefore toasts +10. Equal or lower values and other resources
    // toast nothing.
    const Row rows[] = {
        {ResourceType::Coin, 150, {"coin +50"}},
        {ResourceType::Coin, 120, {}},
        {ResourceType::Coin, 120, {}},
        {ResourceType::Heart, 9, {}},
        {ResourceType::Coin, 130, {"coin +10"}},
    };
    for (const Row& r : rows) {
        StepSeconds(2);  // the earlier toast is gone
        // The toast is made inside this call, so it can be read without a frame in between.
        wallet.SetResourceValue(r.type, r.value);
        EXPECT_EQ(Texts(), r.toasts) << ResourceTypeName(r.type) << " " << r.value;
    }
}

// Subscribed once, to the first wallet: one made later (after a sign-out) is not followed.
TEST_F(FloatingTextManagerTest, AWalletMadeLaterIsNotFollowed) {
    ResourceManager& first = StartWallet();
    FloatingTextManager::Bootstrap();
    Step();
    first.gameObject().Destroy();
    Step();
    ResourceManager& second = Place<ResourceManager>("Resource Manager");
    // Gives the manager two frames in which it could have picked up the new wallet.
    Step(2);
    second.SetResourceValue(ResourceType::Coin, 5000);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(FloatingTextManagerTest, ASecondManagerRemovesItself) {
    FloatingTextManager::Bootstrap();
    FloatingTextManager* first = FloatingTextManager::Instance();
    auto& second = world->CreateObject("Another").AddComponent<FloatingTextManager>();
    // The duplicate notices the existing manager as soon as it is added, before any frame runs.
    EXPECT_TRUE(second.gameObject().IsDestroying());
    EXPECT_EQ(FloatingTextManager::Instance(), first);
    FloatingTextManager::Bootstrap();
    // No frame has passed since the duplicate was marked, so the search must also leave out
    // objects that are being destroyed.
    EXPECT_EQ(world->FindObjectsOfType<FloatingTextManager>().size(), 1u);
}

}  // namespace
}  // namespace Quorvel::testing
