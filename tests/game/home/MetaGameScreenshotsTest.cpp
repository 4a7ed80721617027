// Headless frames of the home at level 12 with a started challenge and an opened level chest,
// saved as PNG for a person to look at, with what makes them what they are checked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "game/home/ChallengeProducer.h"
#include "game/home/ChallengesContainer.h"
#include "game/home/ChestOpenWindow.h"
#include "game/home/HomePlayButton.h"
#include "game/home/LevelChestButton.h"
#include "game/home/StarChestButton.h"
#include "game/shell/EarnEffectObject.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"
#include "game/scenes/SceneCaptureFixture.h"

namespace Quorvel {
namespace {

constexpr int64_t kHour = 3'600'000;

class MetaGameScreenshotsTest : public testing::SceneCaptureFixture {
protected:
    // Pixels of r that differ clearly between two frames.
    static int Changed(const SDL_Surface& a, const SDL_Surface& b, engine::Rect r) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.h, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.w, static_cast<int>(r.x + r.width)); ++x) {
                const auto* pa = static_cast<const uint8_t*>(a.pixels) + static_cast<size_t>(y) * a.pitch + x * 4;
                const auto* pb = static_cast<const uint8_t*>(b.pixels) + static_cast<size_t>(y) * b.pitch + x * 4;
                if (std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]) > 60) ++n;
            }
        return n;
    }

};

TEST_F(MetaGameScreenshotsTest, AtLevelTwelveAChallengeStartsAndTheLevelChestOpens) {
    // A fresh data dir brought to level 12, then the game started again: the challenge is made at
    // that start.
    BootToHome();
    ResourceManager::Instance()->SetResourceValue(ResourceType::CurrentLevel, 12);
    RestartProgram();
    BootToHome();
    ChallengeProducer* producer = ChallengeProducer::Instance();
    ASSERT_NE(producer, nullptr);
    ASSERT_EQ(producer->ActiveChallenges.size(), 1u);

    // Its button shows only once it has started, 8 h after it was made.
    now += 9 * kHour;
    auto* row = world->FindObjectOfType<ChallengesContainer>();
    ASSERT_NE(row, nullptr);
    row->Refresh();
    Frames(90);
    int shown = 0;
    for (ChallengeButton* b : world->FindObjectsOfType<ChallengeButton>()) {
        shown += 1;
        EXPECT_EQ(b->TimeText->text, "11:00:00");
    }
    EXPECT_EQ(shown, 1);
    Capture("home_level12_challenge.png");

    auto* chest = world->FindObjectOfType<LevelChestButton>();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(LevelChestButton::IsChestWaiting());
    const int coins = ResourceManager::Instance()->GetResourceValue(ResourceType::Coin);
    chest->OpenChest();
    Frames(75);  // past the grant
    ASSERT_TRUE(WindowManager::Instance()->isWindowShown(ChestOpenWindow::kName));
    Capture("chest_open.png");
    EXPECT_GE(ResourceManager::Instance()->GetResourceValue(ResourceType::Coin), coins + 25);
    EXPECT_FALSE(LevelChestButton::IsChestWaiting());

    // Collected: the coins gather on the home and fly to its counter, all on the screen.
    WindowManager::Instance()->CloseAllWindows();
    Frames(20);
    auto flying = world->FindObjectsOfType<EarnEffectObject>();
    ASSERT_FALSE(flying.empty());
    Capture("chest_coins_fly.png");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (EarnEffectObject* coin : world->FindObjectsOfType<EarnEffectObject>()) {
        const engine::Vec2 at = camera->WorldToScreenPoint(coin->transform().position());
        EXPECT_GT(at.x, kWidth * 0.2f);
        EXPECT_LT(at.x, kWidth * 0.8f);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, kHeight * 0.6f) << "between the middle of the home and its counter";
    }
}

TEST_F(MetaGameScreenshotsTest, AtTheCrownLevelTheBadgeOpensTheCrownsAndTheirBurstShowsOverThePlayButton) {
    BootToHome();
    ResourceManager::Instance()->SetResourceValue(ResourceType::CurrentLevel, 50);
    RestartProgram();
    BootToHome();
    Frames(90);
    engine::GameObject* badge = world->Find("CrownButton");
    engine::GameObject* play = world->Find("Play");
    ASSERT_TRUE(badge && play);
    ASSERT_TRUE(badge->activeInHierarchy()) << "crowns are offered from level 50 on";
    Tap(*badge);  // the home renders in the game world; a finger still finds its buttons
    Frames(30);
    ASSERT_NE(WindowManager::Instance()->GetTopWindow(), nullptr);
    EXPECT_EQ(WindowManager::Instance()->GetTopWindow()->windowName, "CrownWindow");
    WindowManager::Instance()->CloseAllWindows();
    Frames(40);
    auto before = Capture("home_level50.png");

    // Back from a won level: a second of waiting, then the burst as the crown display plays.
    auto* button = world->FindObjectOfType<HomePlayButton>();
    ASSERT_NE(button, nullptr);
    button->CheckForCrown();
    Frames(96);
    ASSERT_GT(button->particles->liveCount(), 0);
    auto during = Capture("home_crown_burst.png");
    ASSERT_TRUE(before && during);
    engine::Rect around = Bounds(*play);
    around = {around.x - 60, around.y - 80, around.width + 120, around.height + 160};
    EXPECT_GT(Changed(*before, *during, around), 40) << "the sparks draw over the button and round it";
    EXPECT_EQ(button->button->label->text, "Level 50");
}

}  // namespace
}  // namespace Quorvel
