/*
 * Assembles the editor overlay from code. Register supplies the sprites, the templates and the
 * factory entry for the placeholder piece; Build calls it first, because the palette it then wires
 * up takes its two special sprites from the atlas and its entry template by name. The finished
 * root is hidden and handed to the match, which reaches it through its Editor reference.
 */
#include "game/match/editor/EditorOverlayBuilder.h"

#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ItemFactory.h"
#include "game/match/GameMatch.h"
#include "game/match/editor/EditorColorCountButton.h"
#include "game/match/editor/EditorItemBar.h"
#include "game/match/editor/EditorItemBarItem.h"
#include "game/match/editor/GameMatchTool_Editor.h"
#include "game/match/editor/Item_Editor.h"
#include "game/shell/UiParts.h"

namespace Quorvel {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The side of a square entry, and the unit for other widths: the count labels are 192 wide and the
// panel is 2 * 96 + 24 = 216.
constexpr float kEntrySize = 96;
const Color kPanel = Color::RGBA8(22, 26, 52, 220);
const Color kMark = Color::RGBA8(255, 236, 110);

using UiParts::Stretched;
using UiParts::RectOf;

// Takes no raycasts, so a picture laid over an entry does not catch the click meant for its
// button. A null sprite is allowed: the entry pictures start empty and are filled by createImage.
engine::Image& Picture(GameObject& go, const engine::Sprite* sprite, Color color = {1, 1, 1, 1}) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A hole: a dark tile crossed out.
engine::Sprite Filled() {
    // The tile spans 2 to 62 of the 64 pixels, and the two bars run between its corners, crossing
    // at (32, 32).
    engine::Painter p(64, 64);
    p.Fill(engine::Shape::Box(2, 2, 60, 60, 8), Color::RGBA8(20, 22, 30));
    p.Fill(engine::Shape::Capsule({14, 14}, {50, 50}, 3), Color::RGBA8(120, 124, 140));
    p.Fill(engine::Shape::Capsule({50, 14}, {14, 50}, 3), Color::RGBA8(120, 124, 140));
    return p.ToSprite();
}

// A block of any colour: four colour quarters.
engine::Sprite Random() {
    // Each quarter is 30 pixels wide and starts at 2 or 32, so the four meet in the middle and
    // leave a 2-pixel margin outside.
    engine::Painter p(64, 64);
    p.Fill(engine::Shape::Box(2, 2, 30, 30, 6), Color::RGBA8(70, 140, 240));
    p.Fill(engine::Shape::Box(32, 2, 30, 30, 6), Color::RGBA8(230, 70, 80));
    p.Fill(engine::Shape::Box(2, 32, 30, 30, 6), Color::RGBA8(90, 200, 90));
    p.Fill(engine::Shape::Box(32, 32, 30, 30, 6), Color::RGBA8(250, 210, 70));
    return p.ToSprite();
}

// The entry template. It builds and wires an empty entry; which type it stands for is set on the
// copy later.
void BuildEntry(GameObject& root) {
    RectOf(root).setSizeDelta({kEntrySize, kEntrySize});
    auto& hit = root.AddComponent<engine::Image>();
    // The faint image covers the whole entry and is its click area, since the pictures above it
    // ignore raycasts.
    hit.color = Color{1, 1, 1, 0.08f};
    auto& button = root.AddComponent<engine::Button>();
    auto& entry = root.AddComponent<EditorItemBarItem>();
    GameObject& mark = Stretched(root, "Selection", -4);
    // The glow has to frame the entry, so it is stretched to the rectangle instead of keeping its
    // proportions.
    Picture(mark, engine::SpriteAtlas::Get("block_glow"), kMark).preserveAspect = false;
    mark.SetActive(false);
    entry.selection = &mark;
    entry.image = &Picture(Stretched(root, "Image", 8), nullptr);
    GameObject& inside = Stretched(root, "Inside", 26);
    entry.image_inside = &Picture(inside, nullptr);
    inside.SetActive(false);
    // The handler holds a checked reference and does nothing if the entry is already gone when the
    // click arrives.
    button.onClick.Connect(&entry, [ref = engine::Ref<EditorItemBarItem>(&entry)] {
        if (EditorItemBarItem* e = ref.get()) e->OnClick();
    });
}

// The placeholder's template: the piece and its collider sit on the root, and the picture on a
// child that the piece knows as its content container.
void BuildPiece(GameObject& root) {
    auto& item = root.AddComponent<Item_Editor>();
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    item.collider = engine::Ref<engine::Collider2D>(&collider);
    GameObject& content = root.CreateChild("Content");
    // The atlas must know this name by the time a piece is built; Register adds it before it
    // registers this template.
    content.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(EditorOverlayBuilder::kRandomSprite));
    item.contentContainer = &content;
}

// Builds a count with its caption at the top middle of `parent`. T must be a component with
// `gameMatch` and `text` members. `y` is measured from the top edge, so it is negative to go down;
// the caption is a child of the count and moves with it.
template <class T>
T& CountLabel(GameObject& parent, const char* name, const char* caption, float y, GameMatch& match) {
    GameObject& go = engine::CreateUiObject(parent, name);
    RectOf(go).setSizeDelta({kEntrySize * 2, 60});
    RectOf(go).setAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(go).setAnchoredPosition({0, y});
    auto& label = go.AddComponent<engine::Label>();
    label.fontSize = 30;
    auto& counter = go.AddComponent<T>();
    counter.gameMatch = &match;
    counter.text = &label;
    GameObject& title = engine::CreateUiObject(go, "Caption");
    RectOf(title).setSizeDelta({kEntrySize * 2, 30});
    RectOf(title).setAnchoredPosition({0, 36});
    title.AddComponent<engine::Label>().text = caption;
    title.GetComponent<engine::Label>()->fontSize = 22;
    return counter;
}

}  // namespace

// May run more than once: sprites already in the atlas are kept, and so is an existing factory
// entry for the editor piece. A null factory only skips that entry; the templates are registered
// all the same.
void EditorOverlayBuilder::Register(engine::TemplateRegistry& templates, ItemFactory* factory) {
    if (!engine::SpriteAtlas::Has(kFilledSprite)) engine::SpriteAtlas::Register(kFilledSprite, Filled);
    if (!engine::SpriteAtlas::Has(kRandomSprite)) engine::SpriteAtlas::Register(kRandomSprite, Random);
    templates.Register(kEntry, BuildEntry);
    templates.Register(kTool, [](GameObject& root) { root.AddComponent<GameMatchTool_Editor>(); });
    templates.Register(kPiece, BuildPiece);
    if (factory && !factory->GetItemPrefab(ItemType::Editor)) {
        ItemSettings settings;
        // The placeholder must neither blow up nor count as something to collect.
        settings.explodable = false;
        settings.collectable = false;
        factory->itemPrefabs[ItemType::Editor] = ItemPrefab{kPiece, settings};
    }
}

EditorItemBar& EditorOverlayBuilder::Build(engine::Scene& scene, GameMatch& match, ItemFactory* factory) {
    Register(engine::World::Current().templates(), factory);
    GameObject& root = scene.CreateObject("Editor");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;

    GameObject& panel = engine::CreateUiObject(root, "Palette");
    engine::RectTransform& prt = RectOf(panel);
    // Pinned to the left edge and stretched in height, with 260 kept free below and 440 above. On
    // a canvas 1920 high the panel is 1920 - 260 - 440 = 1220 high.
    prt.setAnchors({0, 0}, {0, 1});
    prt.setPivot({0, 0.5f});
    prt.setOffsetMin({0, 260});
    prt.setOffsetMax({kEntrySize * 2 + 24, -440});
    panel.AddComponent<engine::Image>().color = kPanel;

    GameObject& items = engine::CreateUiObject(panel, "Items");
    engine::RectTransform& irt = RectOf(items);
    irt.setAnchors({0, 1}, {1, 1});
    // The top pivot keeps the column's upper edge 150 below the panel's top as its height changes,
    // which leaves room for the two counts. The side margins of 12 leave 216 - 24 = 192 for the
    // entries.
    irt.setPivot({0.5f, 1});
    irt.setOffsetMin({12, 0});
    irt.setOffsetMax({-12, -150});
    auto& column = items.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 6;

    auto& bar = panel.AddComponent<EditorItemBar>();
    bar.gameMatch = &match;
    bar.itemFactory = factory;
    bar.itemContainer = &items;
    bar.itemPrefab = kEntry;
    bar.filledBlockSprite = engine::SpriteAtlas::Get(kFilledSprite);
    bar.randomBlockSprite = engine::SpriteAtlas::Get(kRandomSprite);

    CountLabel<EditorColorCountButton>(panel, "ColorCount", "Colours", -50, match);
    CountLabel<EditorStartColorCountButton>(panel, "StartColorCount", "At start", -110, match);

    // Hidden only once everything is in place; showing it is up to the holder of the match's
    // Editor reference.
    root.SetActive(false);
    match.Editor = &root;
    return bar;
}

}  // namespace Quorvel
