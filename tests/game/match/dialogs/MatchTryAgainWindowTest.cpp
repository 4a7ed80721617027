/*
 * Drives the try-again dialog from opening to leaving: boosters are picked on tiles, and a start
 * checks the hearts, spends the picked boosters, stores them in GameMatch::boosters and closes the
 * dialog. The next scene loads only after that close, MatchLoader for a retry and Main for going
 * home. A start without hearts offers a refill and leaves stock, list and dialog as they were.
 */
#include "game/match/dialogs/MatchTryAgainWindow.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/shell/HeartProducer.h"

namespace Quorvel::testing {
namespace {

class MatchTryAgainWindowTest : public MatchDialogTest {
public:
    // An empty scene under the loader's name lets a retry really load it, and its presence is what
    // MatchLoaderLoaded looks for.
    MatchTryAgainWindowTest() { world->scenes().Register("MatchLoader", [](engine::Scene&) {}); }
    MatchTryAgainWindow* Open() { return OpenDialog<MatchTryAgainWindow>(MatchDialogTemplates::kMatchTryAgainWindow); }
    bool MatchLoaderLoaded() { return world->scenes().GetSceneByName("MatchLoader") != nullptr; }
};

TEST_F(MatchTryAgainWindowTest, TheRetryTakesTheSelectedBoostersAndNoCrownBonus) {
    wallet->SetResourceValue(ResourceType::Missle, 1);
    wallet->SetResourceValue(ResourceType::Bomb, 4);
    wallet->SetResourceValue(ResourceType::DiscoBall, 2);
    Start();
    // Three crowns are set both in the last match's record and in the wallet, so any crown bonus
    // would show up as extra entries in the list checked below.
    GameMatch::lastCrown = 3;
    wallet->SetResourceValue(ResourceType::Crown, 3);
    match->QuitMatch();
    Step(400);
    auto* retry = Top<MatchTryAgainWindow>(MatchDialogTemplates::kMatchTryAgainWindow);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->TitleLabel->text, "Level  20");
    ClickChild(*retry, "MissleTile");
    ClickChild(*retry, "DiscoBallTile");
    ClickChild(*retry, "StartButton");
    // The picked rocket and disco ball each drop by one, 1 to 0 and 2 to 1, while the four bombs
    // that were not picked stay.
    EXPECT_EQ(Amount(ResourceType::Missle), 0);
    EXPECT_EQ(Amount(ResourceType::Bomb), 4);
    EXPECT_EQ(Amount(ResourceType::DiscoBall), 1);
    ASSERT_TRUE(GameMatch::boosters.has_value());
    ASSERT_EQ(GameMatch::boosters->size(), 2u);
    // Tests for the family of rocket types, not one exact type, whereas the disco ball has a fixed
    // random type.
    EXPECT_TRUE(IsRocketType((*GameMatch::boosters)[0]));
    EXPECT_EQ((*GameMatch::boosters)[1], ItemType::RandomDiscoBall);
    EXPECT_FALSE(MatchLoaderLoaded()) << "the switch waits for the dialog to close";
    Step(500);
    EXPECT_TRUE(MatchLoaderLoaded());
}

TEST_F(MatchTryAgainWindowTest, NothingSelectedRetriesWithAnEmptyList) {
    Start();
    // A leftover list shows that the start replaces it with an empty one instead of keeping the
    // old boosters.
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};  // the last start's list
    MatchTryAgainWindow* retry = Open();
    ASSERT_NE(retry, nullptr);
    retry->OnStartClicked();
    ASSERT_TRUE(GameMatch::boosters.has_value());
    EXPECT_TRUE(GameMatch::boosters->empty());
}

TEST_F(MatchTryAgainWindowTest, ClosingGoesHome) {
    Start();
    const engine::Ref<GameSceneLoader> loader = GiveMatchALoader();
    MatchTryAgainWindow* retry = Open();
    ASSERT_NE(retry, nullptr);
    ClickChild(*retry, "HomeButton");
    Step(500);
    EXPECT_TRUE(SwitchBegun(loader, "Main"));
    EXPECT_FALSE(MatchLoaderLoaded());
}

TEST_F(MatchTryAgainWindowTest, WithoutHeartsTheRefillIsOfferedAndNothingIsSpent) {
    wallet->SetResourceValue(ResourceType::Bomb, 2);
    Start();
    // Emptied after Start, since starting a match takes a heart itself.
    wallet->SetResourceValue(ResourceType::Heart, 0);
    GameMatch::boosters = std::vector<ItemType>{ItemType::Bomb};
    MatchTryAgainWindow* retry = Open();
    ASSERT_NE(retry, nullptr);
    // With two bombs in stock the tap selects the tile, so the refused start has something it
    // could wrongly spend.
    retry->OnBombClicked();
    retry->OnStartClicked();
    Step(500);
    EXPECT_EQ(Opened("RefillHeartWindow"), 1);
    EXPECT_EQ(OpenCount(MatchDialogTemplates::kMatchTryAgainWindow), 1);
    EXPECT_EQ(Amount(ResourceType::Bomb), 2);
    EXPECT_EQ(*GameMatch::boosters, std::vector<ItemType>{ItemType::Bomb}) << "the list is not replaced";
    EXPECT_FALSE(MatchLoaderLoaded());
}

TEST_F(MatchTryAgainWindowTest, TheHeartsAreBroughtUpToDateBeforeTheyAreChecked) {
    world->CreateObject("HeartProducer").AddComponent<HeartProducer>();
    Start();
    // The producer has to see the loss in a frame before the clock moves, so that its period
    // begins at kNow.
    wallet->SetResourceValue(ResourceType::Heart, 0);  // the last heart went; a new period starts now
    Frame();
    // One millisecond past a full period: exactly one heart is due, but nothing has added it to
    // the wallet yet.
    engine::WallClock::SetFixed(kNow + Game_Config::HeartProducerGenerateDuration + 1);
    MatchTryAgainWindow* retry = Open();
    ASSERT_NE(retry, nullptr);
    retry->OnStartClicked();
    EXPECT_EQ(Amount(ResourceType::Heart), 1) << "the heart earned meanwhile counts";
    EXPECT_EQ(Opened("RefillHeartWindow"), 0);
    // The flag shows the start was accepted, without waiting for the close and the scene switch.
    EXPECT_TRUE(retry->shouldLoadMatch);
}

TEST_F(MatchTryAgainWindowTest, ATileWithoutStockOffersTheBoosterInsteadOfSelectingIt) {
    wallet->SetResourceValue(ResourceType::DiscoBall, 0);
    Start();
    MatchTryAgainWindow* retry = Open();
    ASSERT_NE(retry, nullptr);
    retry->OnDiscoBallClicked();
    Step(300);
    EXPECT_FALSE(retry->DiscoBallSelected);
    EXPECT_EQ(Opened(MatchDialogTemplates::kBuyHelpWindow), 1);
}

}  // namespace
}  // namespace Quorvel::testing
