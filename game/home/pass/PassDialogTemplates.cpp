/*
 * Builds the pass interface in code: the weekly dialog, both purchase dialogs, the cells, the
 * collect burst and the home button, and also writes a default pass record as text. Register ties
 * the builders to template names, and the weekly dialog stores the cell names in its prefab
 * fields, from which its Refresh creates the rows. Builders hand the created objects to the body
 * component as references and leave texts, heights and states for Refresh to fill. Header and
 * columns share the same x positions and widths, so they line up only while both use the constants
 * below.
 */
#include "game/home/pass/PassDialogTemplates.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/home/GameManager.h"
#include "game/home/pass/BuyGoldenPassWindow.h"
#include "game/home/pass/BuySpecialPassWindow.h"
#include "game/home/pass/IndexColItem.h"
#include "game/home/pass/MembershipInfo.h"
#include "game/home/pass/MembershipPassButton.h"
#include "game/home/pass/MembershipPassWindow.h"
#include "game/home/pass/PrizeColItem.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/AutoDestruct.h"
#include "game/shell/DialogBuilding.h"
#include "game/shell/GameButton.h"
#include "game/shell/ResourceType.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kIndexWidth = 140;
// Together with the column centres this leaves gaps of 15: golden spans -50 to 200 and special 215
// to 465. A wider cell needs new centres too.
constexpr float kPrizeWidth = 250;
// Rows are placed 200 apart, so a cell of 190 leaves a gap of 10 between neighbours.
constexpr float kCellHeight = MembershipPassWindow::kRowHeight - 10;
// Column centres inside the dialog: row numbers, free, golden, special.
constexpr float kColumnX[4] = {-400, -190, 75, 340};
constexpr Color kFreeColor = Color::RGBA8(84, 170, 96);
constexpr Color kGoldenColor = Color::RGBA8(226, 176, 52);
constexpr Color kSpecialColor = Color::RGBA8(150, 92, 214);
// Shared by the disabled header of all three tracks.
constexpr Color kOffColor = Color::RGBA8(96, 100, 120);

using DialogBuilding::Dialog;

// Fixes the argument order for this file; the action receives the body component, so callers can
// pass a small lambda without captures.
template <class Body, class Action>
GameButton& Button(GameObject& parent, Body& body, const char* name, Vec2 pos, Vec2 size, const char* sprite,
                   const char* text, Action action) {
    return DialogBuilding::ActionButton(body, parent, name, pos, size, sprite, text, action);
}

engine::Image& Picture(GameObject& parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos,
                       Color color = Color{1, 1, 1, 1}) {
    engine::Image& image = SceneUi::AddImage(SceneUi::Child(parent, name, size, pos), sprite, color);
    image.type = engine::ImageType::Simple;
    image.preserveAspect = true;
    // Pictures are decoration and must not take presses meant for a button or the scroll view.
    image.raycastTarget = false;
    return image;
}

// Returns the object's rectangle and adds one only if it is missing, so a root can be sized
// whether or not it was created as a UI object.
engine::RectTransform& RectOf(GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    return rt ? *rt : go.AddComponent<engine::RectTransform>();
}

// Row backgrounds alternate between two shades of the track's colour.
std::vector<Color> Shades(Color c) {
    // The second shade has 85 percent of the first one's red, green and blue, and the same
    // opacity.
    return {c, Color{c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a}};
}

// Common base of index and prize cells: sizes the root, adds the background and gives the item
// both the image and its two shades.
void RowBackground(GameObject& root, MembershipColItem& item, Vec2 size, Color color) {
    RectOf(root).setSizeDelta(size);
    engine::Image& bg = SceneUi::AddImage(root, "white", color);
    bg.raycastTarget = false;
    item.BGRenderer = &bg;
    item.BGColors = Shades(color);
}

// The number label starts empty; Refresh supplies the row number through the cell's Row call after
// creating it.
void BuildIndexCol(GameObject& root) {
    auto& item = root.AddComponent<IndexColItem>();
    RowBackground(root, item, {kIndexWidth, kCellHeight}, Color::RGBA8(70, 84, 150));
    Picture(root, "Star", "star", {110, 110}, {0, 0});
    item.RowNumberText = &SceneUi::AddLabel(root, "Row", "", 52, {kIndexWidth, 80}, {0, 0}, true);
}

// One layout serves all three tracks, which differ only in the background colour. Parts that
// depend on the prize start hidden or empty and are set by the dialog's Refresh.
void BuildPrizeCol(GameObject& root, Color color) {
    auto& cell = root.AddComponent<PrizeColItem>();
    RowBackground(root, cell, {kPrizeWidth, kCellHeight}, color);
    engine::Image& prizeBg = SceneUi::AddImage(SceneUi::Child(root, "PrizeBG", {kPrizeWidth - 30, kCellHeight - 24}, {0, 0}),
                                               "cell_bg");
    prizeBg.raycastTarget = false;
    cell.PrizeBGImage = &prizeBg;
    cell.PrizeBGNormalSprite = engine::SpriteAtlas::Get("cell_bg");
    cell.PrizeBGNoneSprite = engine::SpriteAtlas::Get("white");
    cell.PrizeTypeImage = &Picture(root, "PrizeType", "coin", {90, 90}, {0, 40});
    cell.PrizeValueText = &SceneUi::AddLabel(root, "PrizeValue", "", 34, {kPrizeWidth - 10, 50}, {0, -18}, true);
    // The lock and the check mark share one spot in the upper right of the cell, and both start
    // hidden.
    GameObject& lock = Picture(root, "Lock", "lock", {64, 64}, {80, 50}).gameObject();
    lock.SetActive(false);
    cell.LockObject = &lock;
    GameObject& check = Picture(root, "CheckMark", "check", {72, 72}, {80, 50}).gameObject();
    check.SetActive(false);
    cell.CheckMarkObject = &check;
    // The button spans y -93 to -31, just inside the cell's lower edge at -95. Pressing it goes to
    // the cell, and the dialog hears of it through OnCollected.
    GameButton& collect = Button(root, cell, "CollectButton", {0, -62}, {200, 62}, "button_green", "Collect",
                                 [](PrizeColItem& c) { c.Collect(); });
    collect.label->fontSize = 34;
    collect.gameObject().SetActive(false);
    cell.CollectButton = &collect;
    // A template name, not an object; Register must provide a builder under the same name.
    cell.CollectEffectPrefab = PassDialogTemplates::kCollectEffect;
    using RT = ResourceType;
    // Maps prize types to pictures. Ordinary and unlimited hearts share one sprite. All the types
    // that DefaultRecordText hands out are listed; a new prize type needs an entry here as well.
    const std::pair<RT, const char*> pictures[] = {
        {RT::Coin, "coin"},        {RT::Heart, "heart"},      {RT::InfiniteHeart, "heart"}, {RT::Star, "star"},
        {RT::Crown, "crown"},      {RT::Missle, "rocket_h"},  {RT::Bomb, "bomb"},           {RT::DiscoBall, "disco_red"},
        {RT::Hammer, "hammer"},    {RT::BoxingGlove, "glove"}, {RT::Anvil, "anvil"},         {RT::Dice, "dice"}};
    for (auto [type, sprite] : pictures)
        cell.PrizeImages.push_back({static_cast<int32_t>(type), engine::SpriteAtlas::Get(sprite)});
}

void BuildCollectEffect(GameObject& root) {
    RectOf(root).setSizeDelta({180, 180});
    engine::Image& burst = SceneUi::AddImage(root, "star", Color::RGBA8(255, 236, 120, 200));
    burst.type = engine::ImageType::Simple;
    burst.raycastTarget = false;
    // The burst removes itself after 0.6 seconds, so whoever creates it need not keep track of it.
    root.AddComponent<AutoDestruct>().duration = 0.6f;
}

// A track's header: its name on the track colour when running, on grey when disabled; a paid
// track that can be bought shows its buy button instead.
GameObject& TrackLabel(GameObject& parent, const char* name, const char* caption, const char* sub, Color color,
                       float x) {
    GameObject& box = SceneUi::Child(parent, name, {kPrizeWidth, 120}, {x, 0});
    SceneUi::AddImage(box, "white", color).raycastTarget = false;
    // With a second line the caption moves up by 20 to make room for it; without one it stays
    // centred.
    SceneUi::AddLabel(box, "Name", caption, 44, {kPrizeWidth, 60}, {0, sub ? 20.f : 0.f}, true);
    if (sub) SceneUi::AddLabel(box, "State", sub, 32, {kPrizeWidth, 44}, {0, -30});
    return box;
}

// Lays out the dialog and fills the reference fields of MembershipPassWindow. Refresh tests those
// references for null before use, so one left unset here shows up as a part that stays blank, not
// as an error.
void BuildMembershipPassWindow(GameObject& root) {
    auto& body = Dialog<MembershipPassWindow>(root, {1000, 1720}, "Weekly Pass");
    GameObject& self = body.gameObject();
    // These names must be the ones registered below, since Refresh creates the cells by them.
    body.IndexColPrefab = PassDialogTemplates::kIndexCol;
    body.PrizeCol1Prefab = PassDialogTemplates::kFreeCol;
    body.PrizeCol2Prefab = PassDialogTemplates::kGoldenCol;
    body.PrizeCol3Prefab = PassDialogTemplates::kSpecialCol;

    SceneUi::AddLabel(self, "EndsIn", "Season ends in", 42, {420, 60}, {-190, 680});
    body.ReminingTimeText = &SceneUi::AddLabel(self, "ReminingTime", "", 48, {360, 60}, {200, 680}, true);
    Picture(self, "LevelStar", "star", {150, 150}, {-380, 565}, Color::RGBA8(255, 210, 64));
    body.CurrentLevelText = &SceneUi::AddLabel(self, "CurrentLevel", "1", 56, {150, 80}, {-380, 560}, true);
    AnimatedProgressBox& bar = SceneUi::AddProgressBar(self, "GoalProgress", {660, 64}, {80, 565});
    // The bar counts levels within a pass level, 0 to 7 of 8, so whole numbers are shown instead
    // of a percentage.
    bar.showAsPercent = false;
    bar.showInteger = true;
    body.GoalProgress = &bar;

    GameObject& tracks = SceneUi::Child(self, "Tracks", {1000, 120}, {0, 420});
    SceneUi::AddLabel(tracks, "Level", "Lv", 44, {kIndexWidth, 60}, {kColumnX[0], 0}, true);
    // The state objects of a track lie on top of each other at the same x, and Refresh shows one
    // of them. Free has two, as it cannot be bought; golden and special have three.
    body.FreeActive = &TrackLabel(tracks, "FreeActive", "Free", nullptr, kFreeColor, kColumnX[1]);
    body.FreeDeActive = &TrackLabel(tracks, "FreeDeActive", "Free", "Off", kOffColor, kColumnX[1]);
    body.GoldenActive = &TrackLabel(tracks, "GoldenActive", "Golden", "Active", kGoldenColor, kColumnX[2]);
    body.GoldenDeActive = &TrackLabel(tracks, "GoldenDeActive", "Golden", "Off", kOffColor, kColumnX[2]);
    // The buyable state is itself a button, so showing GoldenNotActive is all it takes to offer
    // the purchase.
    GameButton& buyGolden = Button(tracks, body, "GoldenNotActive", {kColumnX[2], 0}, {kPrizeWidth, 120}, "button_blue",
                                   "Golden", [](MembershipPassWindow& w) { w.ActiveGoldenMembership(); });
    buyGolden.label->fontSize = 44;
    body.GoldenNotActive = &buyGolden.gameObject();
    body.SpecialActive = &TrackLabel(tracks, "SpecialActive", "Special", "Active", kSpecialColor, kColumnX[3]);
    body.SpecialDeActive = &TrackLabel(tracks, "SpecialDeActive", "Special", "Off", kOffColor, kColumnX[3]);
    GameButton& buySpecial = Button(tracks, body, "SpecialNotActive", {kColumnX[3], 0}, {kPrizeWidth, 120},
                                    "button_blue", "Special", [](MembershipPassWindow& w) { w.ActiveSpecialMembership(); });
    buySpecial.label->fontSize = 44;
    body.SpecialNotActive = &buySpecial.gameObject();
    // Leaves FreeActive and the two buy buttons visible, which matches the defaults of TrackStates
    // until the first Refresh.
    for (GameObject* state : {body.FreeDeActive.get(), body.GoldenActive.get(), body.GoldenDeActive.get(),
                              body.SpecialActive.get(), body.SpecialDeActive.get()})
        state->SetActive(false);

    // The rows scroll under the header; the content hangs from the viewport's top.
    GameObject& scroll = SceneUi::Child(self, "ScrollView", {980, 1140}, {0, -250});
    SceneUi::AddImage(scroll, "white", Color{0, 0, 0, 0.12f});
    GameObject& viewport = SceneUi::FullScreenChild(scroll, "Viewport");
    // Clips the rows to the viewport; without it they would be drawn over the header.
    viewport.AddComponent<engine::RectMask>();
    GameObject& content = engine::CreateUiObject(viewport, "Content");
    auto* contentRect = content.GetComponent<engine::RectTransform>();
    contentRect->setAnchors({0.5f, 1}, {0.5f, 1});
    // With anchor and pivot at the top, a growing height extends downward. ScrollTo relies on this
    // when it uses row times row height as the offset.
    contentRect->setPivot({0.5f, 1});
    // The height stays 0 until Refresh knows the number of rows.
    contentRect->setSizeDelta({980, 0});
    auto& view = scroll.AddComponent<engine::ScrollView>();
    view.viewport = viewport.GetComponent<engine::RectTransform>();
    view.content = contentRect;
    body.scrollView = &view;
    body.scrollContentContainer = contentRect;
    // Pointers to the four reference fields let one loop build the columns. The order must match
    // kColumnX: row numbers, free, golden, special.
    engine::Ref<GameObject>* columns[4] = {&body.Col1, &body.Col2, &body.Col3, &body.Col4};
    const char* names[4] = {"Col1", "Col2", "Col3", "Col4"};
    for (int c = 0; c < 4; ++c) {
        GameObject& column = engine::CreateUiObject(content, names[c]);
        auto* rt = column.GetComponent<engine::RectTransform>();
        rt->setAnchors({0.5f, 1}, {0.5f, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({c == 0 ? kIndexWidth : kPrizeWidth, 0});
        // The header and the scroll area are both centred at x 0 in the dialog, so the same
        // offsets put each column under its label.
        rt->setAnchoredPosition({kColumnX[c], 0});
        *columns[c] = &column;
    }
}

// Shared layout of the two purchase dialogs. Body must be a dialog component with a Buy method,
// which the button calls.
template <class Body>
void BuildBuyPassWindow(GameObject& root, const char* title, const char* desc, Color color) {
    auto& body = Dialog<Body>(root, {860, 900}, title);
    Picture(body.gameObject(), "Crown", "crown", {260, 220}, {0, 190}, color);
    SceneUi::AddLabel(body.gameObject(), "Desc", desc, 44, {760, 200}, {0, -40});
    Button(body.gameObject(), body, "BuyButton", {0, -280}, {380, 160}, "button_green", "Buy",
           [](Body& b) { b.Buy(); });
}

// The days and percentages in this text are fixed words. The real values come from Game_Config and
// the record's discount fields, so change them together; the same goes for the special pass below.
void BuildBuyGoldenPassWindow(GameObject& root) {
    BuildBuyPassWindow<BuyGoldenPassWindow>(root, "Golden Pass",
                                            "30 days of golden prizes and 20% off boosters, tools and extra moves",
                                            kGoldenColor);
}

void BuildBuySpecialPassWindow(GameObject& root) {
    BuildBuyPassWindow<BuySpecialPassWindow>(root, "Special Pass",
                                             "30 days of special prizes and 30% off boosters, tools and extra moves",
                                             kSpecialColor);
}

}  // namespace

// Must run before the dialogs or cells are created by name. The three prize columns share one
// builder, and the lambdas only bind the track's colour.
void PassDialogTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(MembershipPassWindow::kName, BuildMembershipPassWindow);
    templates.Register(BuyGoldenPassWindow::kName, BuildBuyGoldenPassWindow);
    templates.Register(BuySpecialPassWindow::kName, BuildBuySpecialPassWindow);
    templates.Register(kIndexCol, BuildIndexCol);
    templates.Register(kFreeCol, [](GameObject& root) { BuildPrizeCol(root, kFreeColor); });
    templates.Register(kGoldenCol, [](GameObject& root) { BuildPrizeCol(root, kGoldenColor); });
    templates.Register(kSpecialCol, [](GameObject& root) { BuildPrizeCol(root, kSpecialColor); });
    templates.Register(kCollectEffect, BuildCollectEffect);
}

// Both halves of an entry carry the same name, which is also the template name used in Register.
// Keep the three equal, or opening the window by kName may not find its template.
std::vector<WindowManager::WindowHash> PassDialogTemplates::Registry() {
    return {{MembershipPassWindow::kName, MembershipPassWindow::kName},
            {BuyGoldenPassWindow::kName, BuyGoldenPassWindow::kName},
            {BuySpecialPassWindow::kName, BuySpecialPassWindow::kName}};
}

// Builds the home screen's entry to the pass, with a badge for the number of prizes waiting. The
// badge is created hidden, and its container and label are handed to the button component, which
// returns to the caller.
MembershipPassButton& PassDialogTemplates::BuildPassButton(GameObject& parent, Vec2 pos) {
    GameButton& button = ShellTemplates::BuildButton(parent, "MembershipPassButton", pos, {200, 180}, "button_blue", "");
    // Falls back to the button's own object when it has no separate content object.
    GameObject& content = button.content ? *button.content : button.gameObject();
    Picture(content, "Icon", "crown", {110, 90}, {0, 22}, kGoldenColor);
    SceneUi::AddLabel(content, "Caption", "Pass", 40, {200, 50}, {0, -52}, true);
    auto& pass = button.gameObject().AddComponent<MembershipPassButton>();
    GameObject& badge = SceneUi::Child(content, "AvailableCount", {64, 64}, {78, 68});
    SceneUi::AddImage(badge, "circle", Color::RGBA8(228, 52, 60)).raycastTarget = false;
    pass.AvailableCountText = &SceneUi::AddLabel(badge, "Count", "0", 36, {64, 64}, {0, 0}, true);
    badge.SetActive(false);
    pass.AvailableCountContainer = &badge;
    // The home controller is looked up on each press, so a press without one does nothing.
    button.onClick.Connect(&pass, [] {
        if (GameManager* home = GameManager::Instance()) home->MembershipPass();
    });
    return pass;
}

// Writes a 20-row table by formula. Only the rows are set; the other fields keep their
// MembershipInfo defaults. All prizes start uncollected.
std::string PassDialogTemplates::DefaultRecordText() {
    using RT = ResourceType;
    auto prize = [](RT type, int32_t value) {
        return MembershipInfo::LevelInfo::PrizeInfo{static_cast<int32_t>(type), value, false};
    };
    const RT boosters[] = {RT::Hammer, RT::Missle, RT::BoxingGlove, RT::Bomb, RT::Anvil, RT::DiscoBall, RT::Dice};
    MembershipInfo record;
    record.Levels.emplace();
    // At 8 levels per row, all 20 rows are open after 160 levels won in the season.
    for (int i = 0; i < 20; ++i) {
        MembershipInfo::LevelInfo row;
        // The seven boosters repeat in order, so row 7 has the same one as row 0.
        const RT booster = boosters[i % 7];
        // Even rows give coins and odd rows one booster: row 0 gives 100 coins, row 1 one Missle,
        // row 2 200 coins.
        row.Free = i % 2 == 0 ? prize(RT::Coin, 100 + 50 * i) : prize(booster, 1);
        // Every fifth row gives unlimited hearts, growing by one step each time: 1,800,000 in row
        // 4, 3,600,000 in row 9 and 7,200,000 in row 19, well within int32. The other rows give
        // coins, from 300 in row 0.
        row.Golden = i % 5 == 4 ? prize(RT::InfiniteHeart, 1'800'000 * (1 + i / 5)) : prize(RT::Coin, 300 + 100 * i);
        // Every third row gives boosters, one more for each six rows: row 2 gives 2 and row 17
        // gives 2 + 17 / 6 = 4. The rest give coins, 500 in row 0 and 650 in row 1.
        row.Special = i % 3 == 2 ? prize(booster, 2 + i / 6) : prize(RT::Coin, 500 + 150 * i);
        record.Levels->push_back(row);
    }
    return record.ToJsonText();
}

}  // namespace Quorvel
