/*
 * Builds the object trees of the match's dialogs in code. Each Build function makes a titled shell
 * through Dialog, fills the body's child object with pictures, labels and buttons, and stores
 * references to the parts that change in the body's fields, which the body's own methods write
 * later. Parts that depend on the player's state mostly start hidden or with placeholder text.
 * Register ties the builders to template names, and the two registries list those names for the
 * scenes, so a name in a registry needs its builder in Register.
 */
#include "game/match/dialogs/MatchDialogTemplates.h"

#include <initializer_list>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/match/dialogs/BuyHelpWindow.h"
#include "game/match/dialogs/CrownWindow.h"
#include "game/match/dialogs/MatchTryAgainWindow.h"
#include "game/match/dialogs/MatchVictoryWindow.h"
#include "game/match/dialogs/OutOfMovesWindow.h"
#include "game/match/dialogs/QuitMatchQuestionWindow.h"
#include "game/match/dialogs/StartMatchWindow.h"
#include "game/match/display/MatchDisplayBuilder.h"
#include "game/shell/DialogBuilding.h"
#include "game/shell/GameButton.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Window.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSubText = Color::RGBA8(196, 204, 236);
// Shared by the full price and the line through it, so that both look equally faded.
constexpr Color kStruck = Color::RGBA8(150, 156, 186);
constexpr Color kGold = Color::RGBA8(255, 196, 40);
constexpr Color kSpecial = Color::RGBA8(200, 110, 255);
constexpr Color kSlot = Color::RGBA8(26, 32, 70);

using DialogBuilding::ActionButton;
using DialogBuilding::Box;

engine::Image& Picture(GameObject& parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos,
                       Color color = kWhite) {
    // The defaults suit icons: the aspect is kept, so plates and lines that stretch the "white"
    // sprite must switch that off afterwards. Raycasts are off so that a picture lying over a
    // button does not take its taps. A null sprite name gives an image without a sprite.
    auto& image = Box(parent, name, size, pos).AddComponent<engine::Image>();
    image.sprite = sprite ? engine::SpriteAtlas::Get(sprite) : nullptr;
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

engine::Label& Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
                    Vec2 pos, bool bold = false, Color color = kWhite) {
    // The label comes back by reference so that a builder can bind it to a body field; texts
    // filled at run time start as "" or "0".
    auto& label = Box(parent, name, size, pos).AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = bold;
    label.color = color;
    return label;
}

// A titled shell and the body on a child over all of it. Bodies that write their own title get
// the frame's title label.
template <class Body>
Body& Dialog(GameObject& root, Vec2 size, const std::string& title = "") {
    TitledWindow* shell = nullptr;
    auto& body = DialogBuilding::Dialog<Body>(root, size, title, &shell);
    // The test is made at compile time on the member's name, so one helper serves bodies with and
    // without a title field. Renaming TitleLabel in a body would still compile, but would silently
    // leave its title unbound.
    if constexpr (requires { body.TitleLabel; }) body.TitleLabel = shell->BuildingTitleLabel;
    return body;
}

// A buy button with a coin before its price; the label is the price.
template <class Body, class Action>
GameButton& PriceButton(Body& body, GameObject& parent, const char* name, Vec2 pos, Action action) {
    // The price starts empty because the body writes it when it shows an offer. The uneven insets
    // move the label's area to the right and make room for the coin.
    GameButton& button = ActionButton(body, parent, name, pos, {440, 160}, "button_green", "", action);
    button.label->fontSize = 60;
    button.label->gameObject().GetComponent<engine::RectTransform>()->SetInsets(110, 8, 16, 14);
    Picture(*button.content, "Coin", "coin", {84, 84}, {-130, 0});
    return button;
}

// The two buy buttons at one place: the full price, and the pass price with the full price struck
// above it and the badge of the pass that gives it.
template <class Body, class Action>
void BuyButtons(Body& body, GameObject& parent, float y, Action buy) {
    // Both buttons get the same position and the same action, so the action itself has to find out
    // which price applies. The normal one starts active and the discount one hidden, which is a
    // valid state before the body has chosen.
    GameButton& normal = PriceButton(body, parent, "NormalButton", {0, y}, buy);
    body.NormalButton = &normal;
    body.CostText = normal.label;

    GameButton& discount = PriceButton(body, parent, "DiscountButton", {0, y}, buy);
    body.DiscountButton = &discount;
    body.DiscountCostText = discount.label;
    // The full price hangs on the discount button, so it comes and goes with it. At height 112 and
    // 60 tall, its lower edge is at 82, just above the button's upper edge at 80 (half of 160).
    // The strike is a child of the label in turn, and drops the aspect to become a 130 by 6 line.
    engine::Label& full = Text(discount.gameObject(), "FullPrice", "", 44, {300, 60}, {40, 112}, false, kStruck);
    Picture(full.gameObject(), "Strike", "white", {130, 6}, {0, 0}, kStruck).preserveAspect = false;
    body.CostText2 = &full;
    discount.gameObject().SetActive(false);

    // The two badges lie on the same spot and differ just in colour, so at most one should be on.
    // As children of the discount button they stay invisible while it is hidden, whatever their
    // own state.
    engine::Image& golden = Picture(discount.gameObject(), "GoldenMembershipIcon", "crown", {96, 96}, {-250, 60}, kGold);
    engine::Image& special = Picture(discount.gameObject(), "SpecialMembershipIcon", "crown", {96, 96}, {-250, 60}, kSpecial);
    golden.gameObject().SetActive(false);
    special.gameObject().SetActive(false);
    body.GoldenMembershipIcon = &golden.gameObject();
    body.SpecialMembershipIcon = &special.gameObject();
}

// The three pre-level booster tiles in a row at height y.
void BoosterTiles(PreLevelBoosterWindow& body, GameObject& parent, float y) {
    // The body swaps these backgrounds as a tile's state changes, so they are handed over once
    // here rather than per tile. The parameter is the base class that the start and try-again
    // bodies share, which lets both dialogs use this one row.
    body.CountActiveBG = engine::SpriteAtlas::Get("button_red");
    body.CountDeactiveBG = engine::SpriteAtlas::Get("button_grey");
    body.ItemNormalBG = engine::SpriteAtlas::Get("button_blue");
    body.ItemSelectedBG = engine::SpriteAtlas::Get("button_green");
    body.ItemDeactiveBG = engine::SpriteAtlas::Get("button_grey");
    // Pointers to members let one loop bind the fields of three differently named boosters. They
    // name the field, not an object, and are applied to the body with body.*; a wrong pointer in a
    // row would bind one booster's picture to another's field without a compile error.
    struct Tile {
        const char* name;
        const char* sprite;
        const char* caption;
        float x;
        void (PreLevelBoosterWindow::*click)();
        engine::Ref<engine::Image> PreLevelBoosterWindow::*bg;
        engine::Ref<engine::Image> PreLevelBoosterWindow::*countBg;
        engine::Ref<engine::Label> PreLevelBoosterWindow::*count;
        engine::Ref<GameObject> PreLevelBoosterWindow::*check;
    };
    const Tile tiles[] = {
        {"Missle", "rocket_h", "Rocket", -270, &PreLevelBoosterWindow::OnMissleClicked, &PreLevelBoosterWindow::MissleBG,
         &PreLevelBoosterWindow::MissleCountBG, &PreLevelBoosterWindow::MissleCountLabel,
         &PreLevelBoosterWindow::MissleCheckMark},
        {"Bomb", "bomb", "Bomb", 0, &PreLevelBoosterWindow::OnBombClicked, &PreLevelBoosterWindow::BombBG,
         &PreLevelBoosterWindow::BombCountBG, &PreLevelBoosterWindow::BombCountLabel, &PreLevelBoosterWindow::BombCheckMark},
        {"DiscoBall", "disco_blue", "Disco ball", 270, &PreLevelBoosterWindow::OnDiscoBallClicked,
         &PreLevelBoosterWindow::DiscoBallBG, &PreLevelBoosterWindow::DiscoBallCountBG,
         &PreLevelBoosterWindow::DiscoBallCountLabel, &PreLevelBoosterWindow::DiscoBallCheckMark},
    };
    for (const Tile& t : tiles) {
        // The handler runs long after this function has returned and its tiles array is gone, so
        // it captures a copy of the member pointer and not the row.
        const auto click = t.click;
        // The joined name is a temporary that lives until the end of this statement.
        GameButton& button = ActionButton(body, parent, (std::string(t.name) + "Tile").c_str(), {t.x, y}, {230, 230},
                                          "button_blue", "", [click](PreLevelBoosterWindow& b) { (b.*click)(); });
        GameObject& content = *button.content;
        // The tile shows an icon instead of a text, and its caption stands below, so the button's
        // own label is switched off.
        button.label->gameObject().SetActive(false);
        body.*t.bg = button.background;
        Picture(content, "Icon", t.sprite, {150, 150}, {0, 8});
        // The count badge overhangs the tile's upper right corner: the tile ends 115 from its
        // centre, while the badge reaches 84 + 46 = 130 across and 88 + 38 = 126 up. Slicing with
        // the aspect off fills the 92 by 76 area without distorting the sprite's corners.
        engine::Image& badge = Picture(content, "CountBG", "button_red", {92, 76}, {84, 88});
        badge.preserveAspect = false;
        badge.type = engine::ImageType::Sliced;
        body.*t.countBg = &badge;
        engine::Label& count = Text(badge.gameObject(), "Count", "0", 44, {92, 70}, {0, 2}, true);
        body.*t.count = &count;
        // The check mark sits in the lower right corner, clear of the count badge, and stays off
        // until the body marks the booster as selected.
        engine::Image& check = Picture(content, "CheckMark", "check", {86, 86}, {82, -82});
        check.gameObject().SetActive(false);
        body.*t.check = &check.gameObject();
        // The caption belongs to the parent and not to the tile. Its upper edge is at y - 122, 7
        // below the tile's lower edge at y - 115.
        Text(parent, std::string(t.name) + "Caption", t.caption, 40, {250, 56}, {t.x, y - 150}, false, kSubText);
    }
}

// ---------------------------------------------------------------- start level

void BuildStartMatchWindow(GameObject& root) {
    const Vec2 size{960, 1240};
    // No title is passed: the text depends on the level, so it is left to the body.
    auto& body = Dialog<StartMatchWindow>(root, size);
    GameObject& area = body.gameObject();
    Text(area, "BoostersCaption", "Choose your boosters", 46, {860, 70}, {0, 400}, false, kSubText);
    BoosterTiles(body, area, 220);

    // The tools the player carries into the level, with their stock.
    Picture(area, "ToolsPlate", "white", {860, 210}, {0, -120}, kSlot).preserveAspect = false;
    Text(area, "ToolsCaption", "Your tools", 40, {860, 56}, {0, -40}, false, kSubText);
    // The same binding by member pointer as in the booster tiles, for plain count labels without a
    // button.
    struct ToolLabel {
        const char* name;
        const char* sprite;
        float x;
        engine::Ref<engine::Label> StartMatchWindow::*label;
    };
    // The rows name their type because a loop over a braced list cannot deduce it from bare inner
    // braces. Icon and count together are centred on x: the icon covers x - 88 to x + 8 and the
    // count x + 8 to x + 88. Columns 200 apart thus keep a gap of 24.
    for (const ToolLabel& t : {ToolLabel{"Hammer", "hammer", -300, &StartMatchWindow::HammerCountLabel},
                               ToolLabel{"BoxingGlove", "glove", -100, &StartMatchWindow::BoxingGloveCountLabel},
                               ToolLabel{"Anvil", "anvil", 100, &StartMatchWindow::AnvilCountLabel},
                               ToolLabel{"Dice", "dice", 300, &StartMatchWindow::DiceCountLabel}}) {
        Picture(area, std::string(t.name) + "Icon", t.sprite, {96, 96}, {t.x - 40, -140});
        body.*t.label = &Text(area, std::string(t.name) + "Count", "0", 50, {80, 70}, {t.x + 48, -140}, true);
    }

    ActionButton(body, area, "StartButton", {0, -440}, {560, 180}, "button_green", "Start",
                 [](StartMatchWindow& b) { b.OnStartClicked(); });
}

// ---------------------------------------------------------------- try again

void BuildMatchTryAgainWindow(GameObject& root) {
    const Vec2 size{960, 1120};
    auto& body = Dialog<MatchTryAgainWindow>(root, size);
    GameObject& area = body.gameObject();
    Text(area, "Desc", "Level failed. Try again?", 50, {860, 80}, {0, 350});
    Text(area, "BoostersCaption", "Choose your boosters", 42, {860, 64}, {0, 260}, false, kSubText);
    // The tiles' captions end 178 below this height, at -98, which leaves free space above the
    // buttons, whose upper edge is at -295.
    BoosterTiles(body, area, 80);
    // Home is the frame's close: it leads home like the close button.
    ActionButton(body, area, "HomeButton", {-210, -380}, {380, 170}, "button_blue", "Home",
                 [](MatchTryAgainWindow& b) {
                     // The reference to the shell can be empty; the tap then does nothing.
                     if (Window* shell = b.window.get()) shell->Close();
                 });
    // Two buttons 380 wide at -210 and 210 leave a gap of 40 between them.
    ActionButton(body, area, "StartButton", {210, -380}, {380, 170}, "button_green", "Play",
                 [](MatchTryAgainWindow& b) { b.OnStartClicked(); });
}

// ---------------------------------------------------------------- booster purchase

void BuildBuyHelpWindow(GameObject& root) {
    const Vec2 size{900, 1080};
    // The title stays empty here too: BuyHelpWindow::Show writes it through TitleLabel, together
    // with the description.
    auto& body = Dialog<BuyHelpWindow>(root, size);
    GameObject& area = body.gameObject();
    Picture(area, "Plate", "circle", {330, 330}, {0, 190}, kSlot);
    struct Item {
        const char* name;
        const char* sprite;
        engine::Ref<GameObject> BuyHelpWindow::*field;
    };
    // The seven pictures are stacked on the plate and start hidden; Show turns on the one for its
    // type. The set must match the types that BuyHelpWindow::Picture knows, or an item would be
    // offered without a picture.
    for (const Item& item : {Item{"Missle", "rocket_h", &BuyHelpWindow::missleObject},
                             Item{"Bomb", "bomb", &BuyHelpWindow::bombObject},
                             Item{"DiscoBall", "disco_blue", &BuyHelpWindow::discoBallObject},
                             Item{"Hammer", "hammer", &BuyHelpWindow::hammerObject},
                             Item{"BoxingGlove", "glove", &BuyHelpWindow::boxingGloveObject},
                             Item{"Anvil", "anvil", &BuyHelpWindow::anvilObject},
                             Item{"Dice", "dice", &BuyHelpWindow::diceObject}}) {
        engine::Image& picture = Picture(area, std::string(item.name) + "Object", item.sprite, {240, 240}, {0, 190});
        picture.gameObject().SetActive(false);
        body.*item.field = &picture.gameObject();
        // The unit count is a child of the picture, so it appears with it. It is built from the
        // constant that Buy adds to the wallet, so text and goods cannot drift apart.
        Text(picture.gameObject(), "Units", "x" + std::to_string(BuyHelpWindow::kUnitsPerPurchase), 60, {140, 80},
             {120, -110}, true, kGold);
    }
    body.DescText = &Text(area, "Desc", "", 46, {800, 130}, {0, -60});
    // With the buttons at -330 the struck full price of a discount stands at -330 + 112 = -218,
    // still below the description, which ends at -125.
    BuyButtons(body, area, -330, [](BuyHelpWindow& b) { b.Buy(); });
}

// ---------------------------------------------------------------- out of moves

void BuildOutOfMovesWindow(GameObject& root) {
    const Vec2 size{960, 1120};
    auto& body = Dialog<OutOfMovesWindow>(root, size, "Out of Moves");
    GameObject& area = body.gameObject();
    Text(area, "Desc", "Keep playing with more moves!", 46, {860, 70}, {0, 390}, false, kSubText);
    // Pack k: five moves and the pieces purchase k + 1 drops on the board.
    const char* pieces[] = {"rocket_v", "bomb", "disco_blue"};
    for (int k = 0; k < 4; ++k) {
        // The packs lie on top of each other, and the body reaches them by index. Names count from
        // 1 and the index from 0, so "Pack1" is helpsContainer[0].
        GameObject& pack = Box(area, "Pack" + std::to_string(k + 1), {860, 420}, {0, 120});
        Picture(pack, "Plate", "white", {820, 400}, {0, 0}, kSlot).preserveAspect = false;
        // The cap keeps the piece index inside the three-element array; a pack beyond the fourth
        // would repeat the full set.
        const int count = std::min(k, 3);
        // Each piece makes the row 150 wider, so the start moves left by half of that. For k = 2
        // the moves plate is centred at -150 and the pieces at 50 and 200; the row then runs from
        // -150 - 115 = -265 to 200 + 65 = 265.
        const float movesX = -75.f * count;  // the row stays centred as pieces join it
        Picture(pack, "MovesPlate", "circle", {230, 230}, {movesX, 20}, Color::RGBA8(40, 52, 110));
        Text(pack, "Moves", "+" + std::to_string(OutOfMovesWindow::kMovesPerPurchase), 100, {230, 130}, {movesX, 30}, true);
        Text(pack, "MovesCaption", "moves", 40, {230, 60}, {movesX, -70}, false, kSubText);
        for (int p = 0; p < count; ++p) {
            // The first step is 200 because the moves plate is wider than a piece; later steps are
            // 150. A plus 75 before the piece's centre falls in the middle of the gap in both
            // cases.
            const float x = movesX + 200 + 150.f * p;
            Text(pack, "Plus" + std::to_string(p + 1), "+", 70, {60, 90}, {x - 75, 20}, true);
            Picture(pack, std::string("Piece") + std::to_string(p + 1), pieces[p], {130, 130}, {x, 20});
        }
        body.helpsContainer[k] = &pack;
    }
    // The same pair of buttons as in the booster purchase, so this body needs the same price,
    // button and badge fields.
    BuyButtons(body, area, -330, [](OutOfMovesWindow& b) { b.Buy(); });
}

// ---------------------------------------------------------------- quit question

void BuildQuitMatchQuestionWindow(GameObject& root) {
    const Vec2 size{900, 980};
    auto& body = Dialog<QuitMatchQuestionWindow>(root, size, "Quit Level");
    GameObject& area = body.gameObject();
    // Heart and crown pictures take the same place; the heart starts on and the crown off, so the
    // heart variant is the default look.
    body.heartImage = &Picture(area, "Heart", "heart", {260, 260}, {0, 170});
    // The crown image is fully transparent and serves as a holder: switching it off hides
    // whichever row of crowns is active below it.
    engine::Image& crown = Picture(area, "Crown", "white", {560, 260}, {0, 170}, Color{1, 1, 1, 0});
    body.crownImage = &crown;
    // Picture c shows c crowns in a row.
    for (int c = 1; c <= 3; ++c) {
        GameObject& row = Box(crown.gameObject(), "Crowns" + std::to_string(c), {560, 220}, {0, 0});
        // Crowns stand 180 apart around the middle: one at 0, two at -90 and 90, three at -180, 0
        // and 180. The division must be in floating point; with integers two crowns would land at
        // 0 and 180. Three crowns are 530 wide and fit the row's 560.
        for (int i = 0; i < c; ++i)
            Picture(row, "Crown" + std::to_string(i + 1), "crown", {170, 170}, {(i - (c - 1) / 2.f) * 180, 0}, kGold);
        row.SetActive(false);
        // The row for c crowns is element c - 1, so a count of 0 has no row and must not be used
        // as an index.
        body.crowns[c - 1] = &row;
    }
    crown.gameObject().SetActive(false);
    body.DescText = &Text(area, "Desc", "", 50, {800, 150}, {0, -60});
    ActionButton(body, area, "QuitButton", {-200, -330}, {360, 160}, "button_red", "Quit",
                 [](QuitMatchQuestionWindow& b) { b.QuitMatch(); });
    // Staying just closes the question, while the other button goes through QuitMatch.
    ActionButton(body, area, "StayButton", {200, -330}, {360, 160}, "button_green", "Stay",
                 [](QuitMatchQuestionWindow& b) { b.CloseWindow(); });
}

// ---------------------------------------------------------------- victory

void BuildMatchVictoryWindow(GameObject& root) {
    const Vec2 size{960, 1200};
    auto& body = Dialog<MatchVictoryWindow>(root, size);
    GameObject& area = body.gameObject();
    Text(area, "Desc", "Level complete!", 60, {860, 90}, {0, 400}, true, kGold);
    // Empty slots with the stars above them; a won star falls into its slot (y 0 of the slot).
    const float xs[] = {-260, 0, 260};
    // The middle slot is 40 higher than the outer two, which gives the stars an arc.
    const float ys[] = {170, 210, 170};
    for (int i = 0; i < 3; ++i) {
        GameObject& slot = Box(area, "StarSlot" + std::to_string(i + 1), {230, 230}, {xs[i], ys[i]});
        Picture(slot, "Empty", "star_empty", {220, 220}, {0, 0});
        // The burst is larger than its slot, 360 against 230, so it shows around the star; it
        // stays off until the body plays it.
        engine::Image& burst = Picture(slot, "Particles", "ray", {360, 360}, {0, 0}, kGold);
        burst.gameObject().SetActive(false);
        body.starParticles[i] = &burst;
        // The star waits hidden 320 above its slot, at 490 in the dialog for the outer slots and
        // 530 for the middle one. Since it is a child of the slot, the fall ends at y 0 for all
        // three despite their different heights.
        engine::Image& star = Picture(slot, "Star", "star", {220, 220}, {0, 320});
        star.gameObject().SetActive(false);
        body.stars[i] = &star;
    }
    // The row is built empty, as the goals differ by level. The body gets the container and the
    // item's template name to fill it, and the layout group centres the items with gaps of 24,
    // whatever their number.
    GameObject& goals = Box(area, "Goals", {860, 220}, {0, -80});
    auto& row = goals.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 24;
    row.childAlignment = engine::ChildAlignment::MiddleCenter;
    body.goalItemContainer = &goals;
    body.goalItemPrefab = MatchDisplay::kGoalItem;
    Text(area, "PointCaption", "Score", 44, {600, 60}, {0, -235}, false, kSubText);
    body.PointText = &Text(area, "Point", "0", 80, {600, 100}, {0, -310}, true);
    // Despite the object's name the button reads "Continue"; it goes through the body's
    // CloseWindow instead of closing the shell directly.
    ActionButton(body, area, "HomeButton", {0, -470}, {520, 170}, "button_green", "Continue",
                 [](MatchVictoryWindow& b) { b.CloseWindow(); });
}

// ---------------------------------------------------------------- crowns

void BuildCrownWindow(GameObject& root) {
    const Vec2 size{900, 840};
    auto& body = Dialog<CrownWindow>(root, size, "Crowns");
    GameObject& area = body.gameObject();
    Text(area, "Desc", "Win levels in a row to keep your crowns.", 44, {800, 130}, {0, 200}, false, kSubText);
    for (int i = 0; i < 3; ++i) {
        // The index maps to columns at -260, 0 and 260.
        const float x = (i - 1) * 260.f;
        Picture(area, "Crown" + std::to_string(i + 1), "crown", {200, 200}, {x, -60}, kGold);
        // The three crowns are permanently visible and just the check mark tells the count. It is
        // placed on the lower right of crown i + 1 and stored as element i, the order
        // CrownWindow::Start relies on when it lights element c - 1.
        engine::Image& marker = Picture(area, "Selection" + std::to_string(i + 1), "check", {90, 90}, {x + 70, -150});
        marker.gameObject().SetActive(false);
        body.selections[i] = &marker.gameObject();
        Text(area, "Count" + std::to_string(i + 1), std::to_string(i + 1), 50, {100, 70}, {x, -200}, true);
    }
    ActionButton(body, area, "OkButton", {0, -320}, {360, 140}, "button_green", "OK",
                 [](CrownWindow& b) { b.CloseWindow(); });
}

}  // namespace

void MatchDialogTemplates::Register(engine::TemplateRegistry& templates) {
    // A dialog is opened by the string given here. BuyHelpWindow::kName and CrownWindow::kName
    // repeat two of these strings on their own, so a rename has to be made in both places or Open
    // asks for an unregistered name.
    templates.Register(kStartMatchWindow, BuildStartMatchWindow);
    templates.Register(kBuyHelpWindow, BuildBuyHelpWindow);
    templates.Register(kOutOfMovesWindow, BuildOutOfMovesWindow);
    templates.Register(kQuitMatchQuestionWindow, BuildQuitMatchQuestionWindow);
    templates.Register(kMatchTryAgainWindow, BuildMatchTryAgainWindow);
    templates.Register(kMatchVictoryWindow, BuildMatchVictoryWindow);
    templates.Register(kCrownWindow, BuildCrownWindow);
}

namespace {

std::vector<WindowManager::WindowHash> Entries(std::initializer_list<const char*> names) {
    std::vector<WindowManager::WindowHash> registry;
    // Both parts of an entry take the same string, so a dialog is asked for by its template's
    // name.
    for (const char* name : names) registry.push_back({name, name});
    return registry;
}

}  // namespace

std::vector<WindowManager::WindowHash> MatchDialogTemplates::MatchRegistry() {
    // The start dialog is left out because the home opens it.
    return Entries({kBuyHelpWindow, kOutOfMovesWindow, kQuitMatchQuestionWindow, kMatchTryAgainWindow,
                    kMatchVictoryWindow, kCrownWindow});
}

std::vector<WindowManager::WindowHash> MatchDialogTemplates::HomeRegistry() {
    // The booster purchase is in both lists: the start dialog opens it here, and in a match the
    // try-again dialog and the tools do.
    return Entries({kStartMatchWindow, kBuyHelpWindow});
}

}  // namespace Quorvel
