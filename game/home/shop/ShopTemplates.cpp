/*
 * Builds the shop's object trees in code and registers them as templates. The dialog wraps the
 * page from BuildShopPage in a window that can be closed, the page is given the name of the tile
 * template, and the tile is given the names of the two resource item templates, which ShopItem
 * instantiates for its grant lines. Each builder stores references to the children it creates in
 * the components, so those components need not search for them by name.
 */
#include "game/home/shop/ShopTemplates.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/home/shop/Shop.h"
#include "game/home/shop/ShopItem.h"
#include "game/home/shop/ShopResourceItem.h"
#include "game/home/shop/ShopButton.h"
#include "game/home/shop/ShopWindow.h"
#include "game/shell/Window.h"
#include "game/scenes/SceneUi.h"

namespace Quorvel {

namespace {

using engine::GameObject;
using engine::SpriteAtlas;
using engine::Vec2;

// As wide as the tile list in BuildShopPage; change the two together.
constexpr Vec2 kTileSize{960, 280};
constexpr engine::Color kGold = engine::Color::RGBA8(255, 214, 90);

engine::Image& Picture(GameObject& parent, const char* name, const char* sprite, Vec2 size, Vec2 pos) {
    engine::Image& image = SceneUi::AddImage(SceneUi::Child(parent, name, size, pos), sprite);
    image.type = engine::ImageType::Simple;
    image.preserveAspect = true;
    // A picture is decoration and must not catch pointer hits meant for something behind it.
    image.raycastTarget = false;
    return image;
}

// The row starts empty. ShopItem adds the views later and the layout group places them from the
// left, however many there are.
GameObject& Row(GameObject& parent, const char* name, Vec2 size, Vec2 pos, float spacing) {
    GameObject& row = SceneUi::Child(parent, name, size, pos);
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = spacing;
    layout.childAlignment = engine::ChildAlignment::MiddleLeft;
    return row;
}

// A template's root is a plain object until it is given its rectangle.
void Sized(GameObject& root, Vec2 size) {
    engine::RectTransform* rect = root.GetComponent<engine::RectTransform>();
    if (!rect) rect = &root.AddComponent<engine::RectTransform>();
    rect->setSizeDelta(size);
}

void BuildResourceItem(GameObject& root, Vec2 size, float iconSize, float fontSize) {
    Sized(root, size);
    auto& item = root.AddComponent<ShopResourceItem>();
    // The offset puts the icon flush with the left edge: with width 240 and icon 64 the centre is
    // at -120 + 32 = -88, so it spans -120 to -56. The "box" sprite set here becomes the fallback
    // that ShopResourceItem remembers.
    item.IconImage = &Picture(root, "Icon", "box", {iconSize, iconSize}, {-size.x / 2 + iconSize / 2, 0});
    // The label takes the rest of the width after a gap of 6. In the same example it is 240 - 64 -
    // 6 = 170 wide and centred at 35, spanning -50 to 120.
    item.TextObject = &SceneUi::AddLabel(root, "Amount", "", fontSize, {size.x - iconSize - 6, size.y},
                                         {iconSize / 2 + 3, 0}, true);
    item.TextObject->alignment = engine::TextAlign::Left;
    item.CoinIcon = SpriteAtlas::Get("coin");
    item.RocketIcon = SpriteAtlas::Get("rocket_h");
    item.BombIcon = SpriteAtlas::Get("bomb");
    item.DiscoBallIcon = SpriteAtlas::Get("circle");
    item.HammerIcon = SpriteAtlas::Get("hammer");
    item.AnvilIcon = SpriteAtlas::Get("anvil");
    item.BoxingGloveIcon = SpriteAtlas::Get("glove");
    item.DiceIcon = SpriteAtlas::Get("dice");
    item.InfiniteHeartIcon = SpriteAtlas::Get("heart");
}

void BuildSmallItem(GameObject& root) {
    Sized(root, kTileSize);
    SceneUi::AddImage(root, "panel");
    auto& tile = root.AddComponent<ShopItem>();
    // Names and not objects: both must be registered under these names before a tile draws its
    // grant lines.
    tile.shopResourceItemPrefab = ShopTemplates::kResourceItem;
    tile.shopResourceItemSmallPrefab = ShopTemplates::kResourceItemSmall;
    // The catalogue's icon number indexes this list: 0 to 2 show the coin, 3 the box. ShopItem
    // clears the picture for other numbers, so a new icon has to be appended here.
    tile.Icons = {SpriteAtlas::Get("coin"), SpriteAtlas::Get("coin"), SpriteAtlas::Get("coin"), SpriteAtlas::Get("box")};
    tile.IconImage = &Picture(root, "Icon", "coin", {190, 190}, {-360, -10});
    tile.TitleText = &SceneUi::AddLabel(root, "Title", "", 50, {560, 70}, {-40, 90}, true);
    tile.TitleText->alignment = engine::TextAlign::Left;
    // Two large views fit the width: 2 * 240 + 18 = 498 of 560.
    tile.resourceItemsContainer = &Row(root, "Items", {560, 80}, {-40, 15}, 18);
    // Four small views fit the width: 4 * 130 + 3 * 8 = 544 of 560.
    tile.resourceItemsSmallContainer = &Row(root, "SmallItems", {560, 60}, {-40, -75}, 8);
    engine::Button& buy = SceneUi::AddButton(root, "Buy", "", "button_green", {250, 120}, {330, -30});
    // The price is written into the button's own caption, so this relies on AddButton naming that
    // child "Caption".
    tile.PriceText = buy.gameObject().FindChild("Caption")->GetComponent<engine::Label>();
    // The handler keeps a Ref and tests it on each click, so a click after the tile is gone does
    // nothing.
    buy.onClick.Connect(&tile, [t = engine::Ref<ShopItem>(&tile)] {
        if (ShopItem* item = t.get()) item->OnClicked();
    });
    GameObject& off = SceneUi::Child(root, "OffTag", {160, 70}, {390, 110});
    SceneUi::AddImage(off, "button_red").raycastTarget = false;
    tile.OffTag = &off;
    tile.OffTagText = &SceneUi::AddLabel(off, "Text", "", 36, {150, 64}, {0, 0}, true);
    // Centred over the buy button: the button's top edge is at -30 + 60 = 30 and the timer begins
    // at 60 - 25 = 35.
    GameObject& timer = SceneUi::Child(root, "RemainingTime", {250, 50}, {330, 60});
    tile.RemainingTimeContainer = &timer;
    tile.RemainingTimeText = &SceneUi::AddLabel(timer, "Text", "", 34, {250, 50}, {0, 0}, true);
    tile.RemainingTimeText->color = kGold;
    // Hidden until Refresh meets an entry with an end time.
    timer.SetActive(false);
}

void BuildShopDialog(GameObject& root) {
    engine::RectTransform* rect = root.GetComponent<engine::RectTransform>();
    if (!rect) rect = &root.AddComponent<engine::RectTransform>();
    // Zero insets on all four sides make the dialog fill its parent.
    rect->SetInsets(0, 0, 0, 0);
    auto& window = root.AddComponent<Window>();
    GameObject& panelObject = SceneUi::FullScreenChild(root, "Panel");
    SceneUi::AddImage(panelObject, "white", SceneUi::kBackdrop);
    GameObject& content = SceneUi::FullScreenChild(panelObject, "Content");
    ShopTemplates::BuildShopPage(content);
    auto& panel = root.AddComponent<ShopWindow>();
    panel.rectTransform = panelObject.GetComponent<engine::RectTransform>();
    panel.container = &content;
    // The close button acts only on the ShopWindow. Its OnClosed event is what closes the
    // surrounding Window, and without this link the Window would not be told.
    panel.OnClosed.Connect(&window, [w = engine::Ref<Window>(&window)] {
        if (Window* shown = w.get()) shown->Close();
    });
    GameObject& closeObject = SceneUi::Child(panelObject, "CloseButton", {130, 130}, {0, 0});
    auto* closeRect = closeObject.GetComponent<engine::RectTransform>();
    // Both anchors sit on the same corner, so the button keeps its distance of 90 from that corner
    // whatever size the panel has.
    closeRect->setAnchors({1, 1}, {1, 1});
    closeRect->setAnchoredPosition({-90, -90});
    SceneUi::AddImage(closeObject, "close");
    auto& close = closeObject.AddComponent<ShopButton>();
    close.shopWindow = &panel;
}

}  // namespace

void ShopTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(kShopDialog, BuildShopDialog);
    templates.Register(kSmallItem, BuildSmallItem);
    // Both resource item templates share one builder and differ only in size; their heights of 80
    // and 56 fit the tile's rows of 80 and 60.
    templates.Register(kResourceItem, [](GameObject& root) { BuildResourceItem(root, {240, 80}, 64, 44); });
    templates.Register(kResourceItemSmall, [](GameObject& root) { BuildResourceItem(root, {130, 56}, 44, 32); });
}

Shop& ShopTemplates::BuildShopPage(GameObject& page) {
    GameObject& content = SceneUi::FullScreenChild(page, "Content");
    GameObject& ribbon = SceneUi::Child(content, "SmallItemsRibbon", {760, 110}, {0, 590});
    SceneUi::AddImage(ribbon, "button_blue");
    SceneUi::AddLabel(ribbon, "Text", "Coins", 60, {740, 100}, {0, 0}, true);
    // Four tiles fit the height: 4 * 280 + 3 * 24 = 1192 of 1200.
    GameObject& list = SceneUi::Child(content, "SmallItems", {960, 1200}, {0, -80});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 24;
    layout.childAlignment = engine::ChildAlignment::UpperCenter;

    // A sibling of the content and not its child, so Shop can show either one without the other.
    GameObject& error = SceneUi::FullScreenChild(page, "Error");
    SceneUi::AddLabel(error, "Text", "The shop is not available right now", 56, {900, 200}, {0, 0});

    GameObject& holder = SceneUi::FullScreenChild(page, "Shop");
    // Kept inactive while the fields below are filled, so that Shop does not wake with missing
    // references. A new field has to be set before the object is switched on again.
    holder.SetActive(false);
    auto& shop = holder.AddComponent<Shop>();
    shop.layouts = {engine::Ref<engine::LayoutGroup>(&layout)};
    shop.smallItemsRobban = &ribbon;
    shop.shopSmallItemPrefab = kSmallItem;
    shop.shopSmallItemsContainer = &list;
    shop.contentContainer = &content;
    shop.errorContainer = &error;
    holder.SetActive(true);
    return shop;
}

}  // namespace Quorvel
