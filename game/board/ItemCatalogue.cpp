/*
 * Draws the board's generated sprites, then turns each listed piece type into a template that
 * builds a ready piece and a factory entry naming it. Register works in a fixed order: sprites
 * first, because looks are resolved to atlas pointers at registration, then pieces, borders,
 * effects and dice, and last the other catalogues, which may replace entries. A type passes from
 * LookOf through ResolvedLook into a closure handed to the template registry, and BuildPiece or
 * BuildBlock runs when that closure makes a copy. Template names link the registry, the factory's
 * tables and the border generator.
 */
#include "game/board/ItemCatalogue.h"

#include <array>
#include <vector>

#include "engine/render/GeneratedArt.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Physics2D.h"
#include "game/board/Border.h"
#include "game/board/Dice.h"
#include "game/board/GridBorderGenerator.h"
#include "game/board/Item.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemRendererOrderManager.h"
#include "game/board/PieceArt.h"
#include "game/board/helps/BoosterCatalogue.h"
#include "game/board/pieces/Item_SimpleBlock.h"
#include "game/board/pieces/SpecialPieceCatalogue.h"
#include "game/board/pieces/obstacles/ObstacleCatalogue.h"
#include "game/board/pieces/spawners/SpawnerCatalogue.h"
#include "game/shell/AutoDestruct.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;
using engine::Painter;
using engine::Shape;
using engine::Sprite;
using engine::Vec2;

namespace {

using namespace PieceArt;

const Color kFrame = Rgb(196, 208, 238);
const Color kFill = Rgb(44, 54, 98);

// A pale tile with a dark glyph, tinted by the block colour when shown.
Sprite HintBlock(const Shape& glyph) {
    // Shapes use literal pixels while the canvas is kPx square, so changing kPx would not rescale
    // this tile or the glyphs drawn on it.
    Painter p(kPx, kPx);
    const Shape body = Shape::Box(6, 6, 116, 116, 22);
    p.Shadow(body, {0, 3}, 5, Rgb(0, 0, 0, 0.35f));
    p.Fill(body, Rgb(150, 150, 150));
    // The face is inset unevenly. The body spans 6 to 122 both ways, the face 10 to 118 across and
    // 9 to 113 down, which leaves 4 pixels at each side, 3 on top and 9 below: a grey lip that
    // gives the tile depth.
    p.Fill(Shape::Box(10, 9, 108, 104, 18), engine::Paint::Vertical(Rgb(255, 255, 255), Rgb(222, 222, 222)));
    // The glyph grown by 3 goes down in white before the dark one and leaves a light rim around
    // it. With the two fills swapped, the white would cover the glyph.
    p.Fill(glyph.Grow(3), Rgb(255, 255, 255));
    p.Fill(glyph, kInk);
    return p.ToSprite(kPpu);
}

// Points right: the nose has its tip at x 104 and the tail ends at 34. The overlapping parts are
// joined into one shape so that HintBlock can grow a single rim around the whole.
Shape RocketGlyph() {
    return Shape::Capsule({40, 64}, {84, 64}, 11)
        .Union(Shape::Polygon({{84, 50}, {104, 64}, {84, 78}}))
        .Union(Shape::Polygon({{34, 46}, {50, 58}, {50, 70}, {34, 82}}));
}

Shape BombGlyph() {
    return Shape::Circle({60, 70}, 26).Union(Shape::Capsule({78, 48}, {90, 34}, 5));
}

Shape DiscoGlyph() { return Shape::Star({64, 64}, 36, 14, 8); }

Sprite Glow() {
    Painter p(kPx, kPx);
    p.Fill(Shape::Box(2, 2, 124, 124, 26).Outline(10), Rgb(255, 250, 210, 0.9f), 6);
    return p.ToSprite(kPpu);
}

Sprite NonePlaceholder() {
    Painter p(kPx, kPx);
    p.Fill(Shape::Box(14, 14, 100, 100, 16).Outline(4), Rgb(255, 255, 255, 0.35f));
    return p.ToSprite(kPpu);
}

// The ring serves the change effect, the filled disc the explosion. The disc's gradient reaches
// alpha 0 at its own radius of 56, so it fades out without a hard edge.
Sprite Flash(bool ring) {
    Painter p(kPx, kPx);
    const Shape disc = Shape::Circle({64, 64}, 56);
    if (ring) p.Fill(disc.Outline(14), Rgb(255, 255, 255, 0.9f), 6);
    else p.Fill(disc, engine::Paint::Radial({64, 64}, 56, Rgb(255, 255, 240, 0.95f), Rgb(255, 220, 120, 0)));
    return p.ToSprite(kPpu);
}

Sprite FillTile() {
    Painter p(kPx, kPx);
    // The box overshoots the canvas by 2 pixels on each side, so its edges fall outside the
    // picture and neighbouring tiles meet without a seam.
    p.Fill(Shape::Box(-2, -2, kPx + 4, kPx + 4), kFill, 0);
    return p.ToSprite(kPpu);
}

// An outline piece: half a cell square, the frame line running from its centre to the named
// sides (L, R, U, D), so neighbouring pieces join into one line along the cell edges.
Sprite FramePiece(const char* sides) {
    constexpr int n = kPx / 2;
    constexpr float c = n / 2.0f;
    Painter p(n, n);
    // The centre disc has the same radius as the arms and rounds the joint where they meet. With
    // "DR" the arms run from (c, c) to (c, n) and to (n, c), which makes a corner.
    Shape line = Shape::Circle({c, c}, 7);
    for (const char* s = sides; *s; ++s) {
        Vec2 end{c, c};
        if (*s == 'L') end = {0, c};
        if (*s == 'R') end = {static_cast<float>(n), c};
        if (*s == 'U') end = {c, 0};
        if (*s == 'D') end = {c, static_cast<float>(n)};
        line = line.Union(Shape::Capsule({c, c}, end, 7));
    }
    // The dark rim is the line grown by 2 and must be drawn before the line itself.
    p.Fill(line.Grow(2), Rgb(12, 14, 30, 0.6f), 2);
    p.Fill(line, kFrame);
    return p.ToSprite(kPpu);
}

// Several border types may share a sprite name; rows that do must also give the same sides, since
// the sides decide what is drawn under that name.
struct BorderArt {
    int type;
    const char* sprite;
    const char* sides;  // empty for the fill tile
};

const std::array<BorderArt, kBorderTypeCount>& BorderArts() {
    // Rows are found by their type field, not by position. There must be one for each of the
    // kBorderTypeCount numbers: a row left out would be zero-filled, and its null strings would be
    // dereferenced during registration.
    static const std::array<BorderArt, kBorderTypeCount> arts = {{
        {ItemCatalogue::Fill, "border_fill", ""},
        {ItemCatalogue::Left, "border_v", "UD"},
        {ItemCatalogue::Top, "border_h", "LR"},
        {ItemCatalogue::Right, "border_v", "UD"},
        {ItemCatalogue::Bottom, "border_h", "LR"},
        {ItemCatalogue::LeftTop, "border_dr", "DR"},
        {ItemCatalogue::RightTop, "border_dl", "DL"},
        {ItemCatalogue::RightTopHalf, "border_dl", "DL"},
        {ItemCatalogue::LeftBottom, "border_ur", "UR"},
        {ItemCatalogue::LeftBottomHalf, "border_ur", "UR"},
        {ItemCatalogue::RightBottom, "border_ul", "UL"},
        {ItemCatalogue::RightUp, "border_ul", "UL"},
        {ItemCatalogue::RightUpHalf, "border_ul", "UL"},
        {ItemCatalogue::DownRight, "border_ur", "UR"},
        {ItemCatalogue::DownRightHalf, "border_ur", "UR"},
        {ItemCatalogue::LeftDown, "border_dr", "DR"},
        {ItemCatalogue::LeftDownHalf, "border_dr", "DR"},
        {ItemCatalogue::DownLeft, "border_dl", "DL"},
        {ItemCatalogue::DownLeftHalf, "border_dl", "DL"},
    }};
    return arts;
}

// The sprites a type shows, drawn in order (later ones on top), with a scale each.
struct Look {
    std::vector<std::pair<std::string, float>> layers;
};

// A look with its sprites found once, when the template is registered, not at every copy.
struct ResolvedLook {
    // Template closures keep these raw pointers for as long as templates are used, so the atlas
    // has to keep its sprites at fixed addresses.
    std::vector<std::pair<const engine::Sprite*, float>> layers;
    explicit ResolvedLook(const Look& look) {
        for (const auto& [name, scale] : look.layers) layers.emplace_back(engine::SpriteAtlas::Get(name), scale);
    }
};

// Coloured families are consecutive type numbers, so the colour index is the number minus the
// family's first. Type 23 lies in 21 to 26, gives index 2 and shows the third colour's disco ball
// with a rocket at 0.6 on top; type 29 gives the same ball with a bomb. Renumbering ItemType means
// changing the bases 2, 11, 21 and 27 here. A type that matches nothing gets no layers.
Look LookOf(ItemType type) {
    const int32_t t = ToInt(type);
    auto colour = [](int index) { return std::string(engine::GeneratedArt::kBlockColours[static_cast<size_t>(index)]); };
    if (IsBlockType(type)) return {{{"block_" + colour(t - 2), 1.0f}}};
    if (type == ItemType::None) return {{{"item_none", 1.0f}}};
    if (type == ItemType::HorizontalRocket) return {{{"rocket_h", 1.0f}}};
    if (type == ItemType::VerticalRocket) return {{{"rocket_v", 1.0f}}};
    if (type == ItemType::Bomb) return {{{"bomb", 1.0f}}};
    if (IsDiscoBallType(type)) return {{{"disco_" + colour(t - 11), 1.0f}}};
    if (type == ItemType::DoubleRocket) return {{{"rocket_h", 1.0f}, {"rocket_v", 1.0f}}};
    if (type == ItemType::DoubleBomb) return {{{"bomb", 1.2f}}};
    if (type == ItemType::DoubleDiscoBall) return {{{"disco_blue", 1.0f}, {"disco_red", 0.7f}}};
    if (type == ItemType::RocketBomb) return {{{"bomb", 1.0f}, {"rocket_h", 0.7f}}};
    if (t >= 21 && t <= 26) return {{{"disco_" + colour(t - 21), 1.0f}, {"rocket_h", 0.6f}}};
    if (t >= 27 && t <= 32) return {{{"disco_" + colour(t - 27), 1.0f}, {"bomb", 0.6f}}};
    return {};
}

// A renderer with its order manager on `host`.
engine::SpriteRenderer& AddLayer(GameObject& host, Item& item, const engine::Sprite* sprite) {
    // Each call adds its own renderer and its own order manager, so a host with two layers carries
    // two of each.
    auto& r = host.AddComponent<engine::SpriteRenderer>(sprite);
    auto& order = host.AddComponent<ItemRendererOrderManager>();
    order.item = engine::Ref<Item>(&item);
    order.renderers.emplace_back(&r);
    return r;
}

// Root with the piece component and collider, and the content container carrying the looks: a
// single full-size layer sits on the container itself (fewer objects per piece), several layers
// get a child each.
template <class T>
T& BuildPiece(GameObject& root, const ResolvedLook& look, const ItemSettings& settings) {
    T& item = root.AddComponent<T>();
    item.ApplySettings(settings);
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.size = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    // The root stands at the centre of the lower-left cell, so the collider is shifted to the
    // middle of the footprint: a 1x1 piece gets (0, 0), a 2x2 piece (0.5, 0.5), a 3x1 piece (1,
    // 0).
    collider.offset = {(settings.width - 1) / 2.0f, (settings.height - 1) / 2.0f};
    item.collider = engine::Ref<engine::Collider2D>(&collider);
    GameObject& content = root.CreateChild("Content");
    item.contentContainer = engine::Ref<GameObject>(&content);
    // Comparing the float exactly works because the scales are copied from literals. DoubleBomb
    // has one layer but at 1.2, so it still gets a child and the container itself keeps a scale of
    // 1.
    const bool single = look.layers.size() == 1 && look.layers[0].second == 1.0f && settings.width == 1 &&
                        settings.height == 1;
    for (const auto& [sprite, scale] : look.layers) {
        GameObject& layer = single ? content : content.CreateChild("Icon");
        if (!single) {
            layer.transform().setLocalPosition({collider.offset.x, collider.offset.y, 0});
            // Sprites are drawn for one cell and stretched over the footprint: a layer of 0.7 on a
            // 2x1 piece is scaled to (1.4, 0.7).
            layer.transform().setLocalScale({scale * settings.width, scale * settings.height, 1});
        }
        AddLayer(layer, item, sprite);
    }
    return item;
}

// Builds a block by hand instead of through BuildPiece because it needs a glow renderer under the
// icon. The collider is not sized from the settings here, so a block wider or taller than one cell
// would need that added. The look must have at least one layer, which LookOf gives for every block
// type.
void BuildBlock(GameObject& root, const ResolvedLook& look, const engine::Sprite* glowSprite,
                const ItemSettings& settings) {
    Item_SimpleBlock& block = root.AddComponent<Item_SimpleBlock>();
    block.ApplySettings(settings);
    block.normalExplodePrefab = settings.explodePrefab;
    block.simpleExplodePrefab = settings.explodePrefab;
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    block.collider = engine::Ref<engine::Collider2D>(&collider);
    GameObject& content = root.CreateChild("Content");
    block.contentContainer = engine::Ref<GameObject>(&content);

    // The glow is drawn first, under the icon, and starts hidden.
    engine::SpriteRenderer& glow = AddLayer(content, block, glowSprite);
    glow.color = Color{1, 1, 1, 0};
    glow.setEnabled(false);
    // Fetched before the icon layer is added: at this moment the glow's order manager is the only
    // one on the container, so the lookup cannot return the icon's.
    auto* glowOrder = content.GetComponent<ItemRendererOrderManager>();
    glowOrder->setEnabled(false);
    block.GlowRenderer = engine::Ref<engine::SpriteRenderer>(&glow);
    block.GlowRendererOrderManager = engine::Ref<ItemRendererOrderManager>(glowOrder);
    block.iconRenderer = engine::Ref<engine::SpriteRenderer>(&AddLayer(content, block, look.layers[0].first));
}

void BuildEffect(GameObject& root, const engine::Sprite* sprite, float seconds) {
    auto& r = root.AddComponent<engine::SpriteRenderer>(sprite);
    // Above the border tiles, which sort at 0 and 1.
    r.sortingOrder = 200;
    root.AddComponent<AutoDestruct>().duration = seconds;
}

// Number 1 is skipped and the list stops at 32, the last number LookOf has a look for. A type
// added to the list also needs a look there, or it would be built without any renderer.
std::vector<ItemType> CatalogueTypes() {
    std::vector<ItemType> types{ItemType::None};
    for (int t = 2; t <= 32; ++t) types.push_back(ToItemType(t));
    return types;
}

}  // namespace

std::string ItemCatalogue::PieceTemplateName(ItemType type) { return "Piece_" + ItemTypeName(type); }

std::string ItemCatalogue::BorderTemplateName(int type) { return "Border_" + std::to_string(type); }

ItemSettings ItemCatalogue::SettingsFor(ItemType type) {
    ItemSettings s;
    s.explodePrefab = kExplodeEffect;
    s.changeEffectPrefab = kChangeEffect;
    // The placeholder never moves, explodes or counts as collected. It loses its explosion effect
    // but keeps the change effect set above.
    if (type == ItemType::None) {
        s.staticObject = true;
        s.collectable = false;
        s.explodable = false;
        s.explodePrefab.clear();
        return s;
    }
    // Blocks and specials fly a goal icon when they count; combos never count for a goal.
    s.hasGoalCollectEffect = IsBlockType(type) || IsSpecialType(type);
    return s;
}

void ItemCatalogue::RegisterSprites() {
    // The flag is static because the atlas is shared by the whole process, while Register may run
    // again for another world's registry and factory.
    static bool done = false;
    if (done) return;
    done = true;
    engine::SpriteAtlas::Register("block_hint_rocket", [] { return HintBlock(RocketGlyph()); });
    engine::SpriteAtlas::Register("block_hint_bomb", [] { return HintBlock(BombGlyph()); });
    engine::SpriteAtlas::Register("block_hint_disco", [] { return HintBlock(DiscoGlyph()); });
    engine::SpriteAtlas::Register("block_glow", Glow);
    engine::SpriteAtlas::Register("item_none", NonePlaceholder);
    engine::SpriteAtlas::Register("effect_flash", [] { return Flash(false); });
    engine::SpriteAtlas::Register("effect_change", [] { return Flash(true); });
    engine::SpriteAtlas::Register("border_fill", FillTile);
    // The fill row has empty sides and is skipped, as FillTile already draws it. Names such as
    // "border_v" come up more than once, each time with the same sides and so the same picture.
    // Capturing the bare pointer works because the sides are string literals.
    for (const BorderArt& art : BorderArts())
        if (*art.sides) engine::SpriteAtlas::Register(art.sprite, [sides = art.sides] { return FramePiece(sides); });
}

void ItemCatalogue::Register(engine::TemplateRegistry& templates, ItemFactory& factory) {
    RegisterSprites();
    // These entries are a complete base set: each type gets a template and a factory entry with
    // the same settings, so the size the factory reports matches the piece that is built.
    for (ItemType type : CatalogueTypes()) {
        const std::string name = PieceTemplateName(type);
        const ItemSettings settings = SettingsFor(type);
        const ResolvedLook look(LookOf(type));
        if (IsBlockType(type)) {
            const engine::Sprite* glow = engine::SpriteAtlas::Get("block_glow");
            // Everything is captured by value, since the closure outlives this loop pass.
            templates.Register(name, [look, glow, settings](GameObject& root) { BuildBlock(root, look, glow, settings); });
        } else {
            templates.Register(name, [look, settings](GameObject& root) { BuildPiece<Item>(root, look, settings); });
        }
        factory.itemPrefabs[type] = ItemPrefab{name, settings};
    }

    // Sized and blanked first, so that a number without a row stays an empty name, which
    // ItemFactory::CreateBorder answers with null.
    factory.bordersPrefab.assign(kBorderTypeCount, "");
    for (const BorderArt& art : BorderArts()) {
        const std::string name = BorderTemplateName(art.type);
        const int type = art.type;
        const engine::Sprite* sprite = engine::SpriteAtlas::Get(art.sprite);
        templates.Register(name, [type, sprite](GameObject& root) {
            // Qualified because inside ItemCatalogue the plain name Border means the nested enum
            // of template numbers, not the component.
            auto& border = root.AddComponent<Quorvel::Border>();
            // The cast needs BorderType and the catalogue's enum to number the pieces alike.
            border.itemType = static_cast<BorderType>(type);
            auto& r = root.AddComponent<engine::SpriteRenderer>(sprite);
            // Fill under the outline, the outline under every piece.
            r.sortingOrder = type == Fill ? 0 : 1;
            // Only the fill tile exposes its renderer through fillRenderer; on outline pieces the
            // field is left as it was.
            if (type == Fill) border.fillRenderer = engine::Ref<engine::SpriteRenderer>(&r);
        });
        factory.bordersPrefab[static_cast<size_t>(type)] = name;
    }

    // Looked up once here, after RegisterSprites has put the names into the atlas.
    const engine::Sprite* flash = engine::SpriteAtlas::Get("effect_flash");
    const engine::Sprite* ring = engine::SpriteAtlas::Get("effect_change");
    templates.Register(kExplodeEffect, [flash](GameObject& root) { BuildEffect(root, flash, 0.25f); });
    templates.Register(kChangeEffect, [ring](GameObject& root) { BuildEffect(root, ring, 0.3f); });
    templates.Register(kDice, [](GameObject& root) { root.AddComponent<Dice>(); });
    factory.dice_Prefab = kDice;

    // The specials and combos replace the plain entries above with pieces that go off; the
    // booster effects come with them.
    SpecialPieceCatalogue::Register(templates, factory);
    ObstacleCatalogue::Register(templates, factory);
    SpawnerCatalogue::Register(templates, factory);
    BoosterCatalogue::Register(templates, factory);
}

// Only names are handed over, so this may run before or after Register, as long as the templates
// exist by the time the generator asks for them.
void ItemCatalogue::Configure(GridBorderGenerator& g) {
    g.fill = BorderTemplateName(Fill);
    g.left = BorderTemplateName(Left);
    g.top = BorderTemplateName(Top);
    g.right = BorderTemplateName(Right);
    g.bottom = BorderTemplateName(Bottom);
    g.leftTop = BorderTemplateName(LeftTop);
    g.rightTop = BorderTemplateName(RightTop);
    g.rightTopHalf = BorderTemplateName(RightTopHalf);
    g.leftBottom = BorderTemplateName(LeftBottom);
    g.leftBottomHalf = BorderTemplateName(LeftBottomHalf);
    g.rightBottom = BorderTemplateName(RightBottom);
    g.rightUp = BorderTemplateName(RightUp);
    g.rightUpHalf = BorderTemplateName(RightUpHalf);
    g.downRight = BorderTemplateName(DownRight);
    g.downRightHalf = BorderTemplateName(DownRightHalf);
    g.leftDown = BorderTemplateName(LeftDown);
    g.leftDownHalf = BorderTemplateName(LeftDownHalf);
    g.downLeft = BorderTemplateName(DownLeft);
    g.downLeftHalf = BorderTemplateName(DownLeftHalf);
}

}  // namespace Quorvel
