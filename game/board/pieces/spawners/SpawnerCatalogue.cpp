/*
 * Builds the templates of the goal producers, their produce, the bears and the projectiles, and
 * enters the pieces in the item factory. Register makes the settings for a type with SettingsFor,
 * binds them to a builder from the unnamed namespace and stores both under the piece's template
 * name. A builder adds the item component through ObstacleCatalogue::BuildPiece, hangs sprite
 * layers under its content and fills in the references the piece needs at run time. The builders
 * look sprites up in the atlas, so SpawnerArt must have registered them first.
 */
#include "game/board/pieces/spawners/SpawnerCatalogue.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemRendererOrderManager.h"
#include "game/board/pieces/obstacles/ObstacleCatalogue.h"
#include "game/board/pieces/spawners/Item_BallBox.h"
#include "game/board/pieces/spawners/Item_BalloonThrower.h"
#include "game/board/pieces/spawners/Item_Bowling.h"
#include "game/board/pieces/spawners/Item_CarrotAndPotato.h"
#include "game/board/pieces/spawners/Item_Fish.h"
#include "game/board/pieces/spawners/Item_MagicianHat.h"
#include "game/board/pieces/spawners/Item_PickableOnGround.h"
#include "game/board/pieces/spawners/Item_PotatoFarm.h"
#include "game/board/pieces/spawners/SpawnerArt.h"
#include "game/shell/ObjectThrower.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

using Ref = engine::Ref<GameObject>;

// The middle of a two-cell-square piece, seen from its anchor cell.
constexpr Vec3 kMiddle{0.5f, 0.5f, 0};

// The footprint is set here alone: SettingsFor gives these types width and height 2 and leaves the
// others at the default. The range 90 to 95 holds the coloured ball boxes.
bool IsTwoByTwo(ItemType t) {
    switch (t) {
        case ItemType::Pickable_MagicianHat:
        case ItemType::PickableOnGround_BigBear:
        case ItemType::Fish:
        case ItemType::PotatoFarm:
        case ItemType::BallBox:
        case ItemType::Bowling:
        case ItemType::BalloonThrower: return true;
        default: return ToInt(t) >= 90 && ToInt(t) <= 95;
    }
}

bool Falls(ItemType t) {
    return t == ItemType::PickableOnGround_Bear || t == ItemType::PickableOnGround_BigBear || t == ItemType::BowlingBall;
}

// Read by Covers only, and separate from the add calls in Register, so a new piece has to be
// entered in both. Built once, on the first call: eleven named types and the six coloured ball
// boxes.
const std::vector<ItemType>& Types() {
    static const std::vector<ItemType> types = [] {
        std::vector<ItemType> v{ItemType::Pickable_MagicianHat, ItemType::Pickable_Carrot, ItemType::Pickable_Potato,
                                ItemType::PickableOnGround_Bear, ItemType::PickableOnGround_BigBear, ItemType::Fish,
                                ItemType::PotatoFarm, ItemType::BallBox, ItemType::Bowling, ItemType::BowlingBall,
                                ItemType::BalloonThrower};
        for (int t = 90; t <= 95; ++t) v.push_back(ToItemType(t));
        return v;
    }();
    return types;
}

// A sprite layer under `parent`, drawn `lift` orders above the piece's base order.
GameObject& Layer(Item& item, GameObject& parent, const char* name, const std::string& sprite, Vec3 at, int lift = 0,
                  Vec3 scale = {1, 1, 1}) {
    GameObject& layer = ObstacleCatalogue::AddLayer(item, parent, name, sprite, scale);
    layer.transform().setLocalPosition(at);
    // AddLayer has to have given the layer an ItemRendererOrderManager, as the result is used
    // without a check.
    layer.GetComponent<ItemRendererOrderManager>()->extraValue = lift;
    return layer;
}

// Used for the thrower, the fish and the hat. The name Pick is part of the contract: the hat's
// code sets a trigger of that name.
std::shared_ptr<const engine::AnimatorController> PickController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter({"Pick", engine::AnimatorParameterType::Trigger, 0});
    c->AddState({"Idle", 1.0f, true});
    c->AddState({"Pick", 0.4f, false});
    c->AddTransition({"", "Pick", {engine::AnimatorCondition::Trigger("Pick")}, std::nullopt, true});
    // No condition, so the piece falls back to Idle by itself when the pick has played.
    c->AddTransition({"Pick", "Idle", {}, 1.0f});
    return c;
}

// The entrance of a carrot or potato, ending in the event that collects it.
std::shared_ptr<const engine::AnimatorController> IntroController(const char* state, const char* event) {
    auto c = std::make_shared<engine::AnimatorController>();
    // No transition leads from Idle to the entrance, so the piece has to start that state by name.
    c->AddState({"Idle", 1.0f, true});
    c->AddState({state, 0.8f, false, {{0.8f, event}}});
    return c;
}

engine::ParticleSystem& Puff(GameObject& parent, Color colour) {
    GameObject& go = parent.CreateChild("Particles");
    auto& p = go.AddComponent<engine::ParticleSystem>();
    // Nothing plays until the piece asks for it. At 40 a second for 0.3 seconds a puff is about 12
    // particles.
    p.playOnAwake = false;
    p.loop = false;
    p.duration = 0.3f;
    p.emissionRate = 40;
    p.startColor = engine::ColorRange(colour, Color{1, 1, 1, 1});
    p.startSize = engine::FloatRange(0.06f, 0.14f);
    p.startLifetime = engine::FloatRange(0.3f, 0.6f);
    p.startSpeed = engine::FloatRange(0.8f, 2.0f);
    p.sortingOrder = 180;
    return p;
}

void BuildThrower(GameObject& root, const ItemSettings& s) {
    auto& t = ObstacleCatalogue::BuildPiece<Item_BalloonThrower>(root, s);
    GameObject& art = t.contentContainer->CreateChild("Art");
    Layer(t, art, "Icon", "balloon_thrower", kMiddle);
    GameObject& start = art.CreateChild("BalloonStartPosition");
    // Held under Art, not the content, so MirrorArt carries the point along when it flips the
    // content's children: with a width of 2, x goes from 1.45 to 1 - 1.45 = -0.45, as far from the
    // middle at 0.5 as before.
    start.transform().setLocalPosition({1.45f, 1.55f, 0});
    t.BalloonStartPosition = Ref(&start);
    t.balloonParticle = engine::Ref<engine::ParticleSystem>(&Puff(start, Color{1, 0.6f, 0.7f, 1}));
    t.animator = engine::Ref<engine::Animator>(&root.AddComponent<engine::Animator>(PickController()));
    t.LeftSideBalloonPrefab = SpawnerCatalogue::kLeftSideBalloon;
    t.RightSideBalloonPrefab = SpawnerCatalogue::kRightSideBalloon;
}

void BuildFish(GameObject& root, const ItemSettings& s) {
    auto& f = ObstacleCatalogue::BuildPiece<Item_Fish>(root, s);
    GameObject& art = f.contentContainer->CreateChild("Art");
    GameObject& body = Layer(f, art, "Icon", "fish", kMiddle);
    f.FishRenderer = engine::Ref<engine::SpriteRenderer>(body.GetComponent<engine::SpriteRenderer>());
    f.NormalFish = engine::SpriteAtlas::Get("fish");
    f.SleepFish = engine::SpriteAtlas::Get("fish_asleep");
    GameObject& mouth = art.CreateChild("BubbleStartPosition");
    // The mouth in the fish sprite is at pixel (40, 150) of 256. With 128 pixels to a cell and the
    // middle at (0.5, 0.5) that is about (-0.19, 0.33).
    mouth.transform().setLocalPosition({-0.2f, 0.35f, 0});
    f.BubbleStartPosition = Ref(&mouth);
    f.bubbleParticle = engine::Ref<engine::ParticleSystem>(&Puff(mouth, Color{0.7f, 0.9f, 1, 1}));
    f.animator = engine::Ref<engine::Animator>(&root.AddComponent<engine::Animator>(PickController()));
    f.BubblePrefab = SpawnerCatalogue::kFlyingBubble;
}

void BuildHat(GameObject& root, const ItemSettings& s) {
    auto& h = ObstacleCatalogue::BuildPiece<Item_MagicianHat>(root, s);
    Layer(h, *h.contentContainer, "Icon", "magician_hat", kMiddle);
    h.animator = engine::Ref<engine::Animator>(&root.AddComponent<engine::Animator>(PickController()));
}

template <class T>
void BuildProduce(GameObject& root, const ItemSettings& s, const char* sprite, const char* event, Vec3 at) {
    auto& p = ObstacleCatalogue::BuildPiece<T>(root, s);
    // Drawn over the pieces it rises past.
    Layer(p, *p.contentContainer, "Icon", sprite, at, 3);
    p.animator = engine::Ref<engine::Animator>(&root.AddComponent<engine::Animator>(IntroController(T::kIntro, event)));
}

void BuildFarm(GameObject& root, const ItemSettings& s) {
    auto& f = ObstacleCatalogue::BuildPiece<Item_PotatoFarm>(root, s);
    f.explodeSoundName = SpawnerCatalogue::kFarmSound;
    Layer(f, *f.contentContainer, "Icon", "potato_farm", kMiddle);
    static constexpr std::array<Vec3, 4> spots = {{{0.05f, 0.95f, 0}, {0.95f, 0.95f, 0}, {0.05f, 0.15f, 0}, {0.95f, 0.15f, 0}}};
    // These four refs are the whole crop: the farm's first Init copies them to grown_, and each
    // spot's position decides where its potato appears.
    for (const Vec3& at : spots) f.Carrots.emplace_back(&Layer(f, *f.contentContainer, "Potato", "potato_small", at, 1));
}

// The six balls of a ball box, or the balls of one colour, with their shadows under them.
void AddBall(Item& box, int colour, Ref& ball, Ref& shadow) {
    GameObject& content = *box.contentContainer;
    // Ball and shadow start at the same place; the shadow image is taller than its ellipse, which
    // puts it under the ball's foot, and its lower lift keeps it behind the ball.
    shadow = Ref(&Layer(box, content, "Shadow", "ball_shadow", {0, 0, 0}, 1));
    ball = Ref(&Layer(box, content, "Ball", SpawnerArt::Ball(colour), {0, 0, 0}, 2));
}

void BuildBallBox(GameObject& root, const ItemSettings& s) {
    auto& box = ObstacleCatalogue::BuildPiece<Item_BallBox>(root, s);
    Layer(box, *box.contentContainer, "Icon", "ballbox", kMiddle);
    box.rowsY = {1.0f, 0.45f};
    // The index picks the sprite and must match the field's colour, from 0 for blue to 5 for
    // orange.
    AddBall(box, 0, box.BlueBox, box.BlueShadow);
    AddBall(box, 1, box.RedBox, box.RedShadow);
    AddBall(box, 2, box.GreenBox, box.GreenShadow);
    AddBall(box, 3, box.YellowBox, box.YellowShadow);
    AddBall(box, 4, box.PurpleBox, box.PurpleShadow);
    AddBall(box, 5, box.OrangeBox, box.OrangeShadow);
}

void BuildColouredBallBox(GameObject& root, const ItemSettings& s, int colour) {
    auto& box = ObstacleCatalogue::BuildPiece<Item_BallBoxColored>(root, s);
    Layer(box, *box.contentContainer, "Icon", SpawnerArt::ColouredBallBox(colour), kMiddle);
    box.BallColor = BlockOfColour(colour);
    box.rowsY = {1.0f, 0.45f};
    for (int i = 0; i < 4; ++i) {
        Ref ball, shadow;
        AddBall(box, colour, ball, shadow);
        // Filled in step, so that index i means the same ball in both lists.
        box.Balls.push_back(ball);
        box.BallsShadow.push_back(shadow);
    }
}

void BuildBowling(GameObject& root, const ItemSettings& s) {
    auto& b = ObstacleCatalogue::BuildPiece<Item_Bowling>(root, s);
    Layer(b, *b.contentContainer, "Icon", "bowling_lane", kMiddle);
    // A triangle of pins, the back row drawn first.
    static constexpr std::array<Vec3, 6> pins = {
        {{0.5f, 1.3f, 0}, {0.25f, 0.95f, 0}, {0.75f, 0.95f, 0}, {0.0f, 0.6f, 0}, {0.5f, 0.6f, 0}, {1.0f, 0.6f, 0}}};
    for (size_t i = 0; i < pins.size(); ++i) {
        const int lift = 1 + 2 * static_cast<int>(i / 2 + (i > 2 ? 1 : 0));
        // A quarter of a cell lower puts the shadow near the pin's foot, one order below the pin.
        // Both lists are filled in step, so a pin and its shadow share an index.
        GameObject& shadow = Layer(b, *b.contentContainer, "Shadow", "pin_shadow", pins[i] + Vec3{0, -0.25f, 0}, lift);
        GameObject& pin = Layer(b, *b.contentContainer, "Pin", "bowling_pin", pins[i], lift + 1);
        b.ItemsShadow.emplace_back(&shadow);
        b.Items.emplace_back(&pin);
    }
}

void BuildBowlingBall(GameObject& root, const ItemSettings& s) {
    auto& b = ObstacleCatalogue::BuildPiece<Item_BowlingBall>(root, s);
    Layer(b, *b.contentContainer, "Icon", "bowling_ball", {0, 0, 0});
}

void BuildBear(GameObject& root, const ItemSettings& s, bool big) {
    auto& bear = ObstacleCatalogue::BuildPiece<Item_Bear>(root, s);
    bear.pickSoundName = SpawnerCatalogue::kBearSound;
    // The squash keeps the feet on the ground: the inner content's pivot is at the bear's feet.
    const Vec3 middle = big ? kMiddle : Vec3{0, 0, 0};
    GameObject& inner = bear.contentContainer->CreateChild("InnerContent");
    // For a big bear the pivot is at 0.5 - 0.95 = -0.45 and the icon 0.95 above it, so at rest the
    // sprite is centred on 0.5 again. When the landing scales y to 0.7, the icon's centre sinks to
    // -0.45 + 0.665 = 0.215.
    inner.transform().setLocalPosition(middle + Vec3{0, big ? -0.95f : -0.45f, 0});
    bear.innerContent = Ref(&inner);
    GameObject& icon = Layer(bear, inner, "Icon", SpawnerArt::Bear(0, big), {0, big ? 0.95f : 0.45f, 0});
    bear.renderer = engine::Ref<engine::SpriteRenderer>(icon.GetComponent<engine::SpriteRenderer>());
    for (int v = 0; v < SpawnerArt::kBearVariants; ++v) bear.bearSprites.push_back(engine::SpriteAtlas::Get(SpawnerArt::Bear(v, big)));
}

// What a thrower sends flying: a balloon on a curved path, which goes once it has landed.
void BuildThrownBalloon(GameObject& root, Vec3 direction) {
    GameObject& icon = root.CreateChild("Icon");
    icon.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("thrown_balloon"), 185);
    auto& thrower = root.AddComponent<ObjectThrower>();
    thrower.throwDirection = direction;
    thrower.reachDistance = 0.15f;
    // A slow start, so the balloon is seen leaving the cup before it homes in.
    thrower.velocityChangeSpeed = 0.35f;
    thrower.destroyDelay = 0.3f;
    thrower.objectToDeactive.emplace_back(&icon);
}

void BuildFlyingBubble(GameObject& root) {
    root.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("flying_bubble"), 185);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter({"PlaySpeed", engine::AnimatorParameterType::Float, 1});
    c->AddState({"Fly", 1.0f, true});
    root.AddComponent<engine::Animator>(c);
}

}  // namespace

// Starts from what the pieces share and then takes away by type, so the switch has to come after
// the common values: it clears an explodePrefab set above.
ItemSettings SpawnerCatalogue::SettingsFor(ItemType type) {
    ItemSettings s;
    s.explodePrefab = ItemCatalogue::kExplodeEffect;
    s.changeEffectPrefab = ItemCatalogue::kChangeEffect;
    s.hasGoalCollectEffect = true;
    if (IsTwoByTwo(type)) s.width = s.height = 2;
    s.staticObject = !Falls(type);
    switch (type) {
        case ItemType::Pickable_Carrot:
        case ItemType::Pickable_Potato:
            // They rise over whatever stands there and collect themselves: no cell, no hit.
            s.fillSpace = false;
            s.explodable = false;
            s.explodePrefab.clear();
            break;
        case ItemType::PickableOnGround_Bear:
        case ItemType::PickableOnGround_BigBear:
            // Only the ground collects a bear; explosions pass it by.
            s.explodable = false;
            s.explodePrefab.clear();
            break;
        case ItemType::Pickable_MagicianHat:
        case ItemType::BalloonThrower:
        // These lose the effect only. They stay explodable as far as this switch goes, and the hat
        // depends on it: an explosion is one of the ways it produces.
        case ItemType::Fish: s.explodePrefab.clear(); break;
        default: break;
    }
    return s;
}

bool SpawnerCatalogue::Covers(ItemType type) {
    for (ItemType t : Types())
        if (t == type) return true;
    return false;
}

void SpawnerCatalogue::Register(engine::TemplateRegistry& templates, ItemFactory& factory) {
    SpawnerArt::RegisterSprites();
    auto add = [&](ItemType type, std::function<void(GameObject&, const ItemSettings&)> build) {
        const std::string name = ItemCatalogue::PieceTemplateName(type);
        const ItemSettings settings = SettingsFor(type);
        // build and settings live inside the stored function, since the locals are gone once add
        // returns. The factory gets the same settings, so the template and the factory agree on a
        // piece.
        templates.Register(name, [build = std::move(build), settings](GameObject& root) { build(root, settings); });
        factory.itemPrefabs[type] = ItemPrefab{name, settings};
    };
    add(ItemType::BalloonThrower, BuildThrower);
    add(ItemType::Fish, BuildFish);
    add(ItemType::Pickable_MagicianHat, BuildHat);
    // The hat creates its carrot in its anchor column; with the hat at x 3 the picture is at 3.5,
    // between columns 3 and 4.
    add(ItemType::Pickable_Carrot, [](GameObject& r, const ItemSettings& s) {
        // Out of the middle of the hat's two columns.
        BuildProduce<Item_Carrot>(r, s, "carrot", "CollectCarrot", {0.5f, 0, 0});
    });
    add(ItemType::PotatoFarm, BuildFarm);
    add(ItemType::Pickable_Potato, [](GameObject& r, const ItemSettings& s) {
        // The farm passes the x of the spot itself, so the picture needs no shift.
        BuildProduce<Item_Potato>(r, s, "potato", "CollectPotato", {0, 0, 0});
    });
    add(ItemType::BallBox, BuildBallBox);
    // Colour c has type 90 + c, so green, index 2, is 92. Types and IsTwoByTwo spell out the same
    // range as 90 to 95.
    for (int c = 0; c < kBlockColourCount; ++c)
        add(ToItemType(90 + c), [c](GameObject& r, const ItemSettings& s) { BuildColouredBallBox(r, s, c); });
    add(ItemType::Bowling, BuildBowling);
    add(ItemType::BowlingBall, BuildBowlingBall);
    add(ItemType::PickableOnGround_Bear, [](GameObject& r, const ItemSettings& s) { BuildBear(r, s, false); });
    add(ItemType::PickableOnGround_BigBear, [](GameObject& r, const ItemSettings& s) { BuildBear(r, s, true); });

    // The two templates differ in the sign of x: the left one starts to the right and the right
    // one to the left, both upwards.
    templates.Register(kLeftSideBalloon, [](GameObject& r) { BuildThrownBalloon(r, {0.05f, 0.08f, 0}); });
    templates.Register(kRightSideBalloon, [](GameObject& r) { BuildThrownBalloon(r, {-0.05f, 0.08f, 0}); });
    templates.Register(kFlyingBubble, BuildFlyingBubble);
}

}  // namespace Quorvel
