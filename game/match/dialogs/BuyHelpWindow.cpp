/*
 * Sells one item type for coins: Open creates the window and hands the type to Show, which fills
 * in the picture, texts and prices and keeps the type in helpType. Buy works the price out again
 * for that type, moves coins and units through the wallet, closes, and lets a present match
 * activate a bought tool. When the shell refuses to close, closePending_ makes Update ask again
 * and makes Acting turn purchases down.
 */
#include "game/match/dialogs/BuyHelpWindow.h"

#include <array>

#include "game/match/GameMatch.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

using Family = PassDiscount::Family;

// Read at each use: the prices are configuration the remote layer may change.
std::array<BuyHelpWindow::Offer, 7> Offers() {
    return {{
        {ResourceType::Missle, "Rocket", "Start the level with a rocket", Game_Config::Help_Missle_Cost, Family::Booster},
        {ResourceType::Bomb, "Bomb", "Start the stage with a bomb", Game_Config::Help_Bomb_Cost, Family::Booster},
        {ResourceType::DiscoBall, "Disco ball", "Start the stage with a disco ball", Game_Config::Help_DiscoBall_Cost,
         Family::Booster},
        {ResourceType::Hammer, "Hammer", "Destroy a tile with a hammer", Game_Config::Help_Hammer_Cost, Family::Help},
        {ResourceType::BoxingGlove, "Boxing gloves", "Knock out a row with boxing gloves",
         Game_Config::Help_BoxingGlove_Cost, Family::Help},
        {ResourceType::Anvil, "Drill", "Destroy a column with a drill", Game_Config::Help_Anvil_Cost, Family::Help},
        {ResourceType::Dice, "Dice", "Move the tiles with the dice", Game_Config::Help_Dice_Cost, Family::Help},
    }};
}

}  // namespace

std::optional<BuyHelpWindow::Offer> BuyHelpWindow::FindOffer(ResourceType type) {
    // The table is a temporary that lives through the loop, so the row is returned as a copy; its
    // texts point to string literals and stay valid.
    for (const Offer& offer : Offers())
        if (offer.type == type) return offer;
    return std::nullopt;
}

int BuyHelpWindow::GetCost(ResourceType type, bool& discount, int& passPrice) {
    const std::optional<Offer> offer = FindOffer(type);
    if (!offer) {
        discount = false;
        passPrice = 0;
        return 0;
    }
    // The return value is the full price and passPrice the amount Buy charges, with or without a
    // discount, so a caller must not mix the two up.
    const PassDiscount::Price price = PassDiscount::Of(offer->basePrice, offer->family);
    discount = price.discount;
    passPrice = price.passPrice;
    return price.price;
}

BuyHelpWindow* BuyHelpWindow::Open(ResourceType type) {
    WindowManager* windows = WindowManager::Instance();
    Window* shell = windows ? windows->CreateWindow(kName) : nullptr;
    // The body sits on a child of the shell, hence the search downwards. Show runs even for a type
    // outside the table, so the returned body may already be closing.
    BuyHelpWindow* body = shell ? shell->gameObject().GetComponentInChildren<BuyHelpWindow>() : nullptr;
    if (body) body->Show(type);
    return body;
}

engine::GameObject* BuyHelpWindow::Picture(ResourceType type) const {
    switch (type) {
        case ResourceType::Missle: return missleObject.get();
        case ResourceType::Bomb: return bombObject.get();
        case ResourceType::DiscoBall: return discoBallObject.get();
        case ResourceType::Hammer: return hammerObject.get();
        case ResourceType::BoxingGlove: return boxingGloveObject.get();
        case ResourceType::Anvil: return anvilObject.get();
        case ResourceType::Dice: return diceObject.get();
        default: return nullptr;
    }
}

void BuyHelpWindow::Show(ResourceType type) {
    // Hide the seven pictures first, so that showing a second type does not leave the first one's
    // picture on.
    for (ResourceType t : {ResourceType::Missle, ResourceType::Bomb, ResourceType::DiscoBall, ResourceType::Hammer,
                           ResourceType::BoxingGlove, ResourceType::Anvil, ResourceType::Dice})
        if (engine::GameObject* picture = Picture(t)) picture->SetActive(false);
    helpType = type;
    const std::optional<Offer> offer = FindOffer(type);
    if (!offer) {
        CloseWindow();
        return;
    }
    const PassDiscount::Price price = PassDiscount::Of(offer->basePrice, offer->family);
    if (engine::GameObject* picture = Picture(type)) picture->SetActive(true);
    if (engine::Label* l = CostText.get()) l->text = std::to_string(price.price);
    if (engine::Label* l = CostText2.get()) l->text = std::to_string(price.price);
    if (engine::Label* l = DiscountCostText.get()) l->text = std::to_string(price.passPrice);
    if (engine::Label* l = DescText.get()) l->text = offer->description;
    if (engine::Label* l = TitleLabel.get()) l->text = offer->title;
    // The two buttons share one place, so exactly one of them may be active.
    if (GameButton* b = NormalButton.get()) b->gameObject().SetActive(!price.discount);
    if (GameButton* b = DiscountButton.get()) b->gameObject().SetActive(price.discount);
    if (engine::GameObject* badge = SpecialMembershipIcon.get())
        badge->SetActive(price.discount && price.pass == PassDiscount::Pass::Special);
    if (engine::GameObject* badge = GoldenMembershipIcon.get())
        badge->SetActive(price.discount && price.pass == PassDiscount::Pass::Golden);
}

void BuyHelpWindow::Buy() {
    // A tap while the dialog is closing, or waiting to close, must not buy a second time.
    if (!Acting()) return;
    bool discount = false;
    int price = 0;
    GetCost(helpType, discount, price);
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    // Compared before taking: the wallet's take has no floor.
    if (wallet->GetResourceValue(ResourceType::Coin) < price) {
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow("NotEnoughCoinWindow");
        return;
    }
    // A balance equal to the price is enough: 100 coins at a price of 100 leave 0.
    wallet->DecResourceValue(ResourceType::Coin, price);
    wallet->IncResourceValue(helpType, kUnitsPerPurchase);
    CloseWindow();
    GameMatch* match = GameMatch::Instance();
    if (!match) return;
    // Tools become active at once; a booster falls to the default and just stays in the wallet.
    switch (helpType) {
        case ResourceType::Hammer: match->ActiveHammer(); break;
        case ResourceType::BoxingGlove: match->ActiveBoxingGlove(); break;
        case ResourceType::Anvil: match->ActiveAnvil(); break;
        case ResourceType::Dice: match->ActiveDice(); break;
        default: break;
    }
}

void BuyHelpWindow::CloseWindow() {
    Window* shell = window.get();
    // Without a shell nothing stays pending; a refusal by TryClose keeps the request for the next
    // Update.
    closePending_ = shell && !shell->TryClose();
}

void BuyHelpWindow::Update() {
    if (closePending_) CloseWindow();
}

bool BuyHelpWindow::Acting() const {
    const Window* shell = window.get();
    // A body without a shell counts as open, so only a pending or running close blocks it.
    return !closePending_ && (!shell || !shell->isClosing());
}

}  // namespace Quorvel
