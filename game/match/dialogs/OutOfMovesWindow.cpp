/*
 * Sells extra moves on a price ladder that outlives the single dialog. The static boughtCount is
 * the ladder's position: Start resets it when the match serial changes and draws the offer from
 * it, and Buy charges for that step and then advances it. WindowClosed reads the bought flag to
 * tell a purchase from a refusal, and a refusal leads to the quit question, which may create this
 * dialog again.
 */
#include "game/match/dialogs/OutOfMovesWindow.h"

#include <algorithm>

#include "game/match/GameMatch.h"
#include "game/match/dialogs/PreLevelBoosterWindow.h"
#include "game/match/dialogs/QuitMatchQuestionWindow.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

// No match, or a level that has ended: nothing is sold and no quit question follows.
bool LevelRuns() {
    const GameMatch* match = GameMatch::Instance();
    return match && !match->isEnded();
}

}  // namespace

int OutOfMovesWindow::LadderPrice(int count) {
    switch (count) {
        case 0: return 100;
        case 1: return 200;
        case 2:
        case 3: return 400;
        default: return 500;
    }
}

// The steps add up: count 2 passes the first two checks and gives a rocket and a bomb. Count 0
// gives an empty list, which Buy takes as nothing to drop.
std::vector<ItemType> OutOfMovesWindow::LadderPieces(int count) {
    std::vector<ItemType> pieces;
    if (count >= 1) pieces.push_back(PreLevelBoosterWindow::RandomRocket());
    if (count >= 2) pieces.push_back(ItemType::Bomb);
    if (count >= 3) pieces.push_back(ItemType::RandomDiscoBall);
    return pieces;
}

PassDiscount::Price OutOfMovesWindow::NextPrice() {
    return PassDiscount::Of(LadderPrice(boughtCount), PassDiscount::Family::ExtraMove);
}

void OutOfMovesWindow::Start() {
    if (const GameMatch* match = GameMatch::Instance(); match && match->matchSerial() != lastMatch) {
        lastMatch = match->matchSerial();
        boughtCount = 0;
    }
    // From the fourth purchase on the last picture stays: a count of 5 still shows element 3,
    // while the price has moved on to 500.
    const int shown = std::min(boughtCount, 3);
    for (size_t k = 0; k < helpsContainer.size(); ++k)
        if (engine::GameObject* pack = helpsContainer[k].get()) pack->SetActive(static_cast<int>(k) == shown);
    const PassDiscount::Price price = NextPrice();
    if (engine::Label* l = CostText.get()) l->text = std::to_string(price.price);
    if (engine::Label* l = CostText2.get()) l->text = std::to_string(price.price);
    if (engine::Label* l = DiscountCostText.get()) l->text = std::to_string(price.passPrice);
    if (GameButton* b = NormalButton.get()) b->gameObject().SetActive(!price.discount);
    if (GameButton* b = DiscountButton.get()) b->gameObject().SetActive(price.discount);
    if (engine::GameObject* badge = SpecialMembershipIcon.get())
        badge->SetActive(price.discount && price.pass == PassDiscount::Pass::Special);
    if (engine::GameObject* badge = GoldenMembershipIcon.get())
        badge->SetActive(price.discount && price.pass == PassDiscount::Pass::Golden);
}

void OutOfMovesWindow::Buy() {
    if (!Acting()) return;
    // A level that ended behind the dialog (a late win, or lost meanwhile) gets no moves: the
    // dialog just goes, and the end of the level takes over.
    if (!LevelRuns()) {
        CloseWindow();
        return;
    }
    // Without a pass passPrice equals the full price, so this one value serves both buttons.
    const int price = NextPrice().passPrice;
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    if (wallet->GetResourceValue(ResourceType::Coin) < price) {
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow("NotEnoughCoinWindow");
        return;
    }
    // LevelRuns has already established that a match exists, so the pointer is used without
    // another check.
    GameMatch* match = GameMatch::Instance();
    match->IncreaseMovesCount(kMovesPerPurchase);
    // The pieces and the price both belong to the current step, so both are worked out before
    // boughtCount goes up. With a count of 1 the player pays the 200 step and gets a rocket.
    if (std::vector<ItemType> pieces = LadderPieces(boughtCount); !pieces.empty()) {
        GameMatch::boosters = std::move(pieces);
        (void)match->LoadBoosters();  // not awaited: the pieces land over the next seconds
    }
    wallet->DecResourceValue(ResourceType::Coin, price);
    // Has to be set before the close, or WindowClosed would follow the purchase with the quit
    // question.
    bought = true;
    ++boughtCount;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic("music_game");
    CloseWindow();
}

void OutOfMovesWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

void OutOfMovesWindow::WindowClosed() {
    // A level that has ended needs no question, even when nothing was bought.
    if (bought || !LevelRuns()) return;
    WindowManager* windows = WindowManager::Instance();
    Window* shell = windows ? windows->CreateWindow(QuitMatchQuestionWindow::kName) : nullptr;
    auto* question = shell ? shell->gameObject().GetComponentInChildren<QuitMatchQuestionWindow>() : nullptr;
    if (!question) return;
    // Bound to the question: this dialog is gone by the time it answers.
    question->OnWindowClosed.Connect(question, [](bool decidedToQuit) {
        // The level is tested again because it may have ended while the question was open. If it
        // still runs, the new dialog's Start finds the same match serial and keeps boughtCount, so
        // the ladder does not restart.
        if (decidedToQuit || !LevelRuns()) return;
        if (WindowManager* manager = WindowManager::Instance()) manager->CreateWindow(kName);
    });
}

// A second tap during the closing is refused, which limits a dialog to one purchase. A dialog
// without a shell still acts.
bool OutOfMovesWindow::Acting() const {
    const Window* shell = window.get();
    return !shell || !shell->isClosing();
}

}  // namespace Quorvel
