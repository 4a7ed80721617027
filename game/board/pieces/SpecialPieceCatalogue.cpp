/*
 * Describes in code how every special piece, combo, rocket half and disco-ball ray is put
 * together, and registers each as a named template. Registration walks the type range, picks a
 * builder by type and gives the factory the same name and settings. Piece builders share one
 * routine that makes the root, collider and content container, then add the animator or particles
 * their class needs. Halves and rays are effects without a piece component, drawn at the effect
 * order.
 */
#include "game/board/pieces/SpecialPieceCatalogue.h"

#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Physics2D.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemRendererOrderManager.h"
#include "game/board/pieces/DiscoBallLine.h"
#include "game/board/pieces/Item_Bomb.h"
#include "game/board/pieces/Item_DiscoBall.h"
#include "game/board/pieces/Item_DiscoBall_Rainbow.h"
#include "game/board/pieces/Item_DoubleBomb.h"
#include "game/board/pieces/Item_DoubleRocket.h"
#include "game/board/pieces/Item_RocketBombCombo.h"
#include "game/shell/ParticleLineMaper.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;

namespace {

// The index must be a valid block colour. LayersOf gets it by subtracting the first type number of
// a family.
std::string Colour(int index) { return engine::GeneratedArt::kBlockColours[static_cast<size_t>(index)]; }

// The sprites a type shows, bottom layer first, each with its scale.
std::vector<std::pair<std::string, float>> LayersOf(ItemType type) {
    const int t = ToInt(type);
    if (type == ItemType::HorizontalRocket) return {{"rocket_h", 1.0f}};
    if (type == ItemType::VerticalRocket) return {{"rocket_v", 1.0f}};
    if (type == ItemType::Bomb) return {{"bomb", 1.0f}};
    if (IsDiscoBallType(type)) return {{"disco_" + Colour(t - 11), 1.0f}};
    if (type == ItemType::DoubleRocket) return {{"rocket_h", 1.0f}, {"rocket_v", 1.0f}};
    if (type == ItemType::DoubleBomb) return {{"bomb", 1.2f}};
    if (type == ItemType::DoubleDiscoBall) return {{"disco_blue", 1.0f}, {"disco_red", 0.7f}};
    if (type == ItemType::RocketBomb) return {{"bomb", 1.0f}, {"rocket_h", 0.7f}};
    // Each combo family runs through the colours in order: type 23 has index 23 - 21 = 2, the same
    // colour as ball type 13. Whatever reaches the last line is taken for a disco ball with a
    // bomb, type 27 and up.
    if (t >= 21 && t <= 26) return {{"disco_" + Colour(t - 21), 1.0f}, {"rocket_h", 0.6f}};
    return {{"disco_" + Colour(t - 27), 1.0f}, {"bomb", 0.6f}};
}

// A sprite under the content that keeps the piece's drawing order.
GameObject& Layer(Item& item, GameObject& content, const char* name, const std::string& sprite, engine::Vec3 scale,
                  Color tint = Color{1, 1, 1, 1}) {
    GameObject& layer = content.CreateChild(name);
    layer.transform().setLocalScale(scale);
    auto& r = layer.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(sprite));
    r.color = tint;
    // The order manager is tied to the piece and given this layer's renderer, so every layer made
    // here follows the piece's own order.
    auto& order = layer.AddComponent<ItemRendererOrderManager>();
    order.item = engine::Ref<Item>(&item);
    order.renderers.emplace_back(&r);
    return layer;
}

// Root with the piece, its collider and a content container holding the piece's looks.
template <class T>
T& BuildPiece(GameObject& root, ItemType type, const ItemSettings& settings) {
    T& item = root.AddComponent<T>();
    item.ApplySettings(settings);
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    item.collider = engine::Ref<engine::Collider2D>(&collider);
    GameObject& content = root.CreateChild("Content");
    item.contentContainer = engine::Ref<GameObject>(&content);
    // The compile-time test is needed because a class not derived from Item_Special has no shadow
    // or glowObject member, and the block would not compile for it. The run-time test then narrows
    // by type, since one class can serve several: Item_DiscoBall is built for plain balls and for
    // their combos.
    if constexpr (std::is_base_of_v<Item_Special, T>) {
        if (IsSpecialType(type)) {
            // Shadow and glow sit behind the icon, so they are made first.
            GameObject& shadow = Layer(item, content, "Shadow", "dot", {1.1f, 0.45f, 1}, Color{0, 0, 0, 0.35f});
            shadow.transform().setLocalPosition({0, -0.4f, 0});
            GameObject& glow = Layer(item, content, "Glow", "block_glow", {1.12f, 1.12f, 1});
            // Glow hidden and shadow shown is the same state ApplyGlow(false) sets, so a new piece
            // starts out consistent.
            glow.SetActive(false);
            item.shadow = engine::Ref<GameObject>(&shadow);
            item.glowObject = engine::Ref<GameObject>(&glow);
        }
    }
    for (const auto& [sprite, scale] : LayersOf(type)) Layer(item, content, "Icon", sprite, {scale, scale, 1});
    return item;
}

std::shared_ptr<const engine::AnimatorController> SpinController(bool withSpeed) {
    auto c = std::make_shared<engine::AnimatorController>();
    // The name must stay the same as the one Item_RocketBombCombo::setAnimationSpeed writes to.
    if (withSpeed) c->AddParameter({"Speed", engine::AnimatorParameterType::Float, 0});
    c->AddState({"Spin", 1.0f, true});
    return c;
}

// The fuse: lit at once, burnt down after 0.6 s.
std::shared_ptr<const engine::AnimatorController> FuseController() {
    auto c = std::make_shared<engine::AnimatorController>();
    // The finishing event sits exactly at the end of the state, so the two 0.6 values have to be
    // changed together.
    c->AddState({"Fuse", 0.6f, false, {{0.0f, "OnRopeAnimationStarted"}, {0.6f, "OnRopeAnimationFinished"}}});
    return c;
}

// A quick swell past full size that settles back.
engine::AnimationCurve PopIn() {
    // The value climbs from 0 to 1.08 at 70 percent of the time, 8 percent over full size, and
    // comes back to exactly 1 at the end. The last key must stay at 1, or the piece would be left
    // at the wrong size.
    return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.4f}, {0.7f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, -0.5f, 0.0f}});
}

// Serves plain disco balls as well as their rocket and bomb combos; only the layers differ, chosen
// by type in BuildPiece.
void BuildDisco(GameObject& root, ItemType type, const ItemSettings& settings) {
    auto& ball = BuildPiece<Item_DiscoBall>(root, type, settings);
    auto& animator = root.AddComponent<engine::Animator>(SpinController(false));
    // The controller's one state would otherwise spin the ball from the start. The animator stays
    // off until something enables it.
    animator.setEnabled(false);
    ball.animator = engine::Ref<engine::Animator>(&animator);
    ball.linePrefab = SpecialPieceCatalogue::kRay;
}

void BuildRainbow(GameObject& root, ItemType type, const ItemSettings& settings) {
    auto& rainbow = BuildPiece<Item_DiscoBall_Rainbow>(root, type, settings);
    auto& animator = root.AddComponent<engine::Animator>(SpinController(false));
    animator.setEnabled(false);
    rainbow.animator = engine::Ref<engine::Animator>(&animator);
}

void BuildDoubleBomb(GameObject& root, ItemType type, const ItemSettings& settings) {
    auto& bomb = BuildPiece<Item_DoubleBomb>(root, type, settings);
    bomb.ScaleInCurve = PopIn();
    // Unlike the disco ball's animator this one stays enabled, so the fuse starts burning as soon
    // as the piece is live.
    root.AddComponent<engine::Animator>(FuseController());
}

// Common settings for every spark emitter; the reference is returned so that callers can override
// single values. At 40 particles a second living at most 0.4 s, about 16 are alive at once.
engine::ParticleSystem& Sparks(GameObject& parent, const char* name, Color colour) {
    GameObject& go = parent.CreateChild(name);
    auto& p = go.AddComponent<engine::ParticleSystem>();
    p.sortingOrder = SpecialPieceCatalogue::kEffectOrder;
    p.renderMode = engine::ParticleRenderMode::Spark;
    p.startColor = engine::ColorRange(colour, Color{1, 1, 1, 1});
    p.startSize = engine::FloatRange(0.06f, 0.12f);
    p.startLifetime = engine::FloatRange(0.2f, 0.4f);
    p.startSpeed = engine::FloatRange(1.0f, 2.5f);
    p.emissionRate = 40;
    return p;
}

void BuildRocketBomb(GameObject& root, ItemType type, const ItemSettings& settings) {
    auto& combo = BuildPiece<Item_RocketBombCombo>(root, type, settings);
    auto& animator = root.AddComponent<engine::Animator>(SpinController(true));
    combo.animator = engine::Ref<engine::Animator>(&animator);
    // The emitter hangs under the content container, so it turns with the spin that
    // Item_RocketBombCombo::Update applies there.
    auto& sparks = Sparks(*combo.contentContainer, "Sparkles", Color{1, 0.8f, 0.3f, 1});
    // The sparks must wait for OnExplode, which starts them once the halves have been told to lock
    // their paths.
    sparks.playOnAwake = false;
    combo.SparklesParticles = engine::Ref<engine::ParticleSystem>(&sparks);
}

// A half: the rocket's look, nose ahead, and a trail of sparks behind it.
void BuildHalf(GameObject& root, bool vertical, float trailAngle) {
    GameObject& icon = root.CreateChild("Icon");
    icon.transform().setLocalScale({0.85f, 0.85f, 1});
    // One order above the sparks, so the trail does not cover the rocket itself.
    icon.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(vertical ? "rocket_v" : "rocket_h"),
                                              SpecialPieceCatalogue::kEffectOrder + 1);
    auto& trail = Sparks(root, "Trail", Color{1, 0.6f, 0.2f, 1});
    trail.spread = 30;
    trail.transform().setLocalRotation(trailAngle);
}

void BuildRay(GameObject& root) {
    auto& maper = root.AddComponent<ParticleLineMaper>();
    auto& source = Sparks(root, "Source", Color{1, 1, 0.8f, 1});
    auto& target = Sparks(root, "Target", Color{1, 1, 0.8f, 1});
    auto& line = Sparks(root, "Line", Color{0.8f, 0.9f, 1, 1});
    line.spread = 4;
    line.startSpeed = engine::FloatRange(4.0f);
    maper.lifetimeRatio = 0.25f;  // the line's particles cross it at their speed
    maper.sourceParticle = engine::Ref<engine::ParticleSystem>(&source);
    maper.targetParticle = engine::Ref<engine::ParticleSystem>(&target);
    maper.lineParticle = engine::Ref<engine::ParticleSystem>(&line);

    GameObject& beamObject = root.CreateChild("Beam");
    auto& beam = beamObject.AddComponent<engine::LineRenderer>();
    // One order below the sparks, which stay visible on top of the beam.
    beam.sortingOrder = SpecialPieceCatalogue::kEffectOrder - 1;
    beam.width = 0.09f;
    beam.color = Color{1, 1, 0.85f, 0.85f};
    auto& line2 = beamObject.AddComponent<DiscoBallLine>();
    line2.lineRenderer = engine::Ref<engine::LineRenderer>(&beam);
}

}  // namespace

void SpecialPieceCatalogue::Register(engine::TemplateRegistry& templates, ItemFactory& factory) {
    // The sprites go in first because the builders look them up in the atlas by name.
    ItemCatalogue::RegisterSprites();
    // The loop needs the type numbers from the horizontal rocket to the last disco-bomb combo to
    // be without gaps. A type inserted in this range without a branch of its own would be built as
    // a disco ball.
    for (int t = ToInt(ItemType::HorizontalRocket); t <= ToInt(ItemType::BombDiscoBall_Orange); ++t) {
        const ItemType type = ToItemType(t);
        const std::string name = ItemCatalogue::PieceTemplateName(type);
        const ItemSettings settings = ItemCatalogue::SettingsFor(type);
        engine::TemplateRegistry::Builder build;
        if (IsRocketType(type))
            build = [type, settings](GameObject& root) { BuildPiece<Item_Rocket>(root, type, settings); };
        else if (type == ItemType::Bomb)
            build = [type, settings](GameObject& root) { BuildPiece<Item_Bomb>(root, type, settings); };
        else if (type == ItemType::DoubleRocket)
            build = [type, settings](GameObject& root) { BuildPiece<Item_DoubleRocket>(root, type, settings); };
        else if (type == ItemType::DoubleBomb)
            build = [type, settings](GameObject& root) { BuildDoubleBomb(root, type, settings); };
        else if (type == ItemType::DoubleDiscoBall)
            build = [type, settings](GameObject& root) { BuildRainbow(root, type, settings); };
        else if (type == ItemType::RocketBomb)
            build = [type, settings](GameObject& root) { BuildRocketBomb(root, type, settings); };
        else
            build = [type, settings](GameObject& root) { BuildDisco(root, type, settings); };
        templates.Register(name, std::move(build));
        // The factory gets the very name and settings the template was registered with. If the two
        // names differed, the factory would ask for a template that is not there.
        factory.itemPrefabs[type] = ItemPrefab{name, settings};
    }

    // The trail angle points against the flight, with 0 to the right and counting anticlockwise:
    // the right half trails at 180, the left at 0, the upward one at 270 and the downward one at
    // 90.
    templates.Register(kRightHalf, [](GameObject& root) { BuildHalf(root, false, 180); });
    templates.Register(kLeftHalf, [](GameObject& root) { BuildHalf(root, false, 0); });
    templates.Register(kUpHalf, [](GameObject& root) { BuildHalf(root, true, 270); });
    templates.Register(kDownHalf, [](GameObject& root) { BuildHalf(root, true, 90); });
    factory.RightRocketPrefab = kRightHalf;
    factory.LeftRocketPrefab = kLeftHalf;
    factory.UpRocketPrefab = kUpHalf;
    factory.DownRocketPrefab = kDownHalf;
    // BuildDisco stores only this name in linePrefab, so the ray may be registered after the
    // pieces that refer to it.
    templates.Register(kRay, BuildRay);
}

}  // namespace Quorvel
