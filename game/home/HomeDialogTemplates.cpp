/*
 * Builds four small dialogs in code and lists the dialog names each scene's registry holds.
 * Register ties a dialog's kName to its builder; the builder gets the root object, has Dialog make
 * the frame and the typed body, then places pictures, texts and buttons under that body. The
 * registries use the same kName constants, so a template and its registry entry stay in step.
 */
#include "game/home/HomeDialogTemplates.h"

#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/home/AddLifeWindow.h"
#include "game/home/NotEnoughCoinWindow.h"
#include "game/home/QuitWindow.h"
#include "game/home/RefillHeartWindow.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/shell/DialogBuilding.h"
#include "game/shell/GameButton.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"

namespace Quorvel {

using engine::GameObject;
using engine::Vec2;

namespace {

using DialogBuilding::Box;
using DialogBuilding::Dialog;

// The picture keeps its proportions inside size and is no raycast target, so the coin laid over a
// buy button does not take the tap meant for that button.
void Picture(GameObject& parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos) {
    auto& image = Box(parent, name, size, pos).AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
}

engine::Label& Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
                    Vec2 pos, bool bold = false) {
    auto& label = Box(parent, name, size, pos).AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = bold;
    return label;
}

// Fixes the size at 380 by 160 and parents the button to the body's own object. The action takes
// the body as its argument, so the lambdas below need no captures.
template <class Body, class Action>
GameButton& ActionButton(Body& body, const char* name, Vec2 pos, const char* sprite, const char* text, Action action) {
    return DialogBuilding::ActionButton(body, body.gameObject(), name, pos, {380, 160}, sprite, text, action);
}

void BuildAddLifeWindow(GameObject& root) {
    auto& body = Dialog<AddLifeWindow>(root, {860, 900}, "More Lives");
    Picture(body.gameObject(), "Heart", "heart", {260, 260}, {0, 150});
    Text(body.gameObject(), "Desc", "Get one life now", 54, {760, 90}, {0, -40});
    GameButton& buy = ActionButton(body, "BuyButton", {0, -260}, "button_green", "",
                                   [](AddLifeWindow& b) { b.Buy(); });
    // The price comes from the window's own constant, so the caption follows a change of Cost.
    buy.label->text = std::to_string(AddLifeWindow::Cost);
    // A child of the button's content, so the position counts from the button: 84 wide at -120 it
    // spans -162 to -78, inside the left edge at -190.
    Picture(*buy.content, "Coin", "coin", {84, 84}, {-120, 0});
}

void BuildRefillHeartWindow(GameObject& root) {
    auto& body = Dialog<RefillHeartWindow>(root, {860, 980}, "Refill Lives");
    Picture(body.gameObject(), "Heart", "heart", {240, 240}, {0, 200});
    Text(body.gameObject(), "NextLife", "Next life in", 46, {760, 70}, {0, 30});
    // Left empty and handed to the body, since the time to the next life is not known while
    // building.
    body.TimeText = &Text(body.gameObject(), "Time", "", 64, {760, 90}, {0, -50}, true);
    GameButton& buy = ActionButton(body, "BuyButton", {0, -290}, "button_green", "",
                                   [](RefillHeartWindow& b) { b.Buy(); });
    body.CostText = buy.label;
    Picture(*buy.content, "Coin", "coin", {84, 84}, {-120, 0});
}

void BuildNotEnoughCoinWindow(GameObject& root) {
    auto& body = Dialog<NotEnoughCoinWindow>(root, {860, 800}, "Not Enough Coins");
    Picture(body.gameObject(), "Coin", "coin", {240, 240}, {0, 120});
    Text(body.gameObject(), "Desc", "Get more coins in the shop", 48, {760, 90}, {0, -60});
    ActionButton(body, "ShopButton", {0, -240}, "button_green", "Shop", [](NotEnoughCoinWindow& b) { b.OpenShop(); });
}

void BuildQuitWindow(GameObject& root) {
    auto& body = Dialog<QuitWindow>(root, {860, 700}, "Quit");
    Text(body.gameObject(), "Desc", "Do you want to leave the game?", 50, {760, 160}, {0, 60});
    // Two buttons 380 wide at -200 and 200 span -390 to -10 and 10 to 390, leaving a gap of 20; a
    // wider button or closer centres would make them overlap.
    ActionButton(body, "QuitButton", {-200, -200}, "button_red", "Quit", [](QuitWindow& b) { b.Quit(); });
    ActionButton(body, "StayButton", {200, -200}, "button_green", "Stay", [](QuitWindow& b) { b.CloseWindow(); });
}

// Each name serves as both fields of its entry, so the name asked for is also the template's name.
std::vector<WindowManager::WindowHash> Entries(std::initializer_list<const char*> names) {
    std::vector<WindowManager::WindowHash> registry;
    for (const char* name : names) registry.push_back({name, name});
    return registry;
}

}  // namespace

void HomeDialogTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(AddLifeWindow::kName, BuildAddLifeWindow);
    templates.Register(RefillHeartWindow::kName, BuildRefillHeartWindow);
    templates.Register(NotEnoughCoinWindow::kName, BuildNotEnoughCoinWindow);
    templates.Register(QuitWindow::kName, BuildQuitWindow);
}

std::vector<WindowManager::WindowHash> HomeDialogTemplates::HomeRegistry() {
    std::vector<WindowManager::WindowHash> registry = MatchDialogTemplates::HomeRegistry();
    // Appended after the match entries without a duplicate check, so a new name belongs in only
    // one of the two lists.
    for (const WindowManager::WindowHash& entry :
         Entries({AddLifeWindow::kName, RefillHeartWindow::kName, NotEnoughCoinWindow::kName, QuitWindow::kName,
                  MatchDialogTemplates::kCrownWindow}))
        registry.push_back(entry);
    return registry;
}

// AddLifeWindow and QuitWindow are left out, so this list offers no entry for them inside a match.
std::vector<WindowManager::WindowHash> HomeDialogTemplates::MatchRegistry() {
    return Entries({RefillHeartWindow::kName, NotEnoughCoinWindow::kName});
}

}  // namespace Quorvel
