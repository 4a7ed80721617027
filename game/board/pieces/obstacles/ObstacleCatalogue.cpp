/*
 * Builds the board's obstacle pieces from code. Register walks the list of types, asks BuilderFor
 * for a build function and SettingsFor for the settings, and stores both under one template name
 * that the factory receives too. When a template is built, its function starts with BuildPiece,
 * which adds the piece component, collider and content container, and then hangs sprite layers,
 * animators and sounds on that piece. The type list, BuilderFor and SettingsFor are joined only by
 * the item type, so a new obstacle must be added to the first two and checked against the defaults
 * of the third.
 */
#include "game/board/pieces/obstacles/ObstacleCatalogue.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Physics2D.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemRendererOrderManager.h"
#include "game/board/pieces/obstacles/Item_Bubble.h"
#include "game/board/pieces/obstacles/Item_Cage.h"
#include "game/board/pieces/obstacles/Item_Egg.h"
#include "game/board/pieces/obstacles/Item_GemBox.h"
#include "game/board/pieces/obstacles/Item_HoneyJar.h"
#include "game/board/pieces/obstacles/Item_IronBox.h"
#include "game/board/pieces/obstacles/Item_Jelly.h"
#include "game/board/pieces/obstacles/Item_Lamp.h"
#include "game/board/pieces/obstacles/Item_Lock.h"
#include "game/board/pieces/obstacles/Item_MultiStepPickable.h"
#include "game/board/pieces/obstacles/Item_SerialLamp.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"
#include "game/board/pieces/obstacles/ObstacleArt.h"

namespace Quorvel {

using engine::GameObject;

namespace {

// Turns a type into its place in a run of consecutive type numbers. The type just below `first`
// gives -1, the index of the plain kind: with first 42, crate 41 gives -1 and crate 47 gives 5.
int ColourOfRange(ItemType type, int first) { return ToInt(type) - first; }

// 34 is the plain balloon and 35 to 40 are the coloured ones in block colour order, which lets the
// colour index be computed instead of looked up.
bool IsBalloon(ItemType t) { return ToInt(t) >= 34 && ToInt(t) <= 40; }
// Laid out like the balloons: 41 is the plain crate, 42 to 47 the coloured ones.
bool IsCrate(ItemType t) { return ToInt(t) >= 41 && ToInt(t) <= 47; }
// A type counts as a cage when Item_Cage can name its content, so the cage numbers are not tested
// here.
bool IsCage(ItemType t) { return Item_Cage::GetContentType(t) != ItemType::None; }

std::vector<ItemType> CageTypes() {
    std::vector<ItemType> types;
    // 107 is left out of the run and the purple balloon's cage is added by name, which makes 26 +
    // 1 = 27 cage types.
    for (int t = 100; t <= 126; ++t)
        if (t != 107) types.push_back(ToItemType(t));
    types.push_back(ItemType::Cage_PurpleBalloon);
    return types;
}

// Every type with a template here.
const std::vector<ItemType>& ObstacleTypes() {
    // Filled on the first call and kept for the rest of the process, so the returned reference
    // stays valid for callers.
    static const std::vector<ItemType> types = [] {
        std::vector<ItemType> t;
        for (int i = 33; i <= 48; ++i) t.push_back(ToItemType(i));
        // Each number listed must have a builder in BuilderFor. One without it would still
        // register, and its template would throw std::bad_function_call when built.
        for (int i : {51, 52, 53, 54, 55, 56, 59, 61, 62, 80, 85, 86}) t.push_back(ToItemType(i));
        for (ItemType c : CageTypes()) t.push_back(c);
        return t;
    }();
    return types;
}

using engine::AnimatorController;
using engine::AnimatorState;

// A controller of named one-shot states; each may end with an event.
std::shared_ptr<const AnimatorController> States(std::vector<AnimatorState> states) {
    auto c = std::make_shared<AnimatorController>();
    for (AnimatorState& s : states) c->AddState(std::move(s));
    return c;
}

// Closed and open states switched by the bool "Open".
std::shared_ptr<const AnimatorController> OpenClose(const std::string& closed, const std::string& open) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({closed, 0.3f, false});
    c->AddState({open, 0.3f, false});
    // The parameter name is repeated in both transitions below and has to match there. The two
    // conditions mirror each other, so clearing the bool leads back to the closed state.
    c->AddParameter({"Open", engine::AnimatorParameterType::Bool, 0});
    c->AddTransition({closed, open, {engine::AnimatorCondition::BoolIs("Open", true)}});
    c->AddTransition({open, closed, {engine::AnimatorCondition::BoolIs("Open", false)}});
    return c;
}

// Pass `enabled` as false for an animator that must not run from the start, as with the entrances
// of balloons and bubbles and the moves of the jelly. Eggs, locks and gem boxes start with theirs
// on.
engine::Animator& AddAnimator(GameObject& root, std::shared_ptr<const AnimatorController> controller, bool enabled) {
    auto& a = root.AddComponent<engine::Animator>(std::move(controller));
    a.setEnabled(enabled);
    return a;
}

// AddLayer for a look that the piece keeps hold of: it wraps the new layer in a Ref and takes one
// scale for both x and y, leaving z at 1.
engine::Ref<GameObject> Look(Item& item, GameObject& parent, const char* name, const std::string& sprite,
                             float scale = 1) {
    return engine::Ref<GameObject>(&ObstacleCatalogue::AddLayer(item, parent, name, sprite, {scale, scale, 1}));
}

// A plain picked obstacle: one look, one hit. Balloons are also thrown onto the board, with an
// entrance of their own.
void BuildPlain(GameObject& root, const ItemSettings& settings, const std::string& sprite, const std::string& sound,
                ItemType pickOnlyBy, bool withIntro) {
    auto& piece = ObstacleCatalogue::BuildPiece<Item_SimplePickable>(root, settings);
    ObstacleCatalogue::AddLayer(piece, *piece.contentContainer, "Icon", sprite);
    piece.explodeSoundName = sound;
    // None sets no limit on what may pick the piece; a block type restricts it to that colour.
    piece.PickOnlyBy = pickOnlyBy;
    if (withIntro) {
        // The event time equals the length of the state, 0.35, so "IntroDone" comes at the very
        // end of the entrance. Change the two numbers together.
        engine::Animator& intro = AddAnimator(root, States({{"Idle", 1, true}, {"PlaceIntro", 0.35f, false, {{0.35f, "IntroDone"}}}}), false);
        piece.placeIntroAnimator = engine::Ref<engine::Animator>(&intro);
        // Must match the state name given to the controller above, since the piece refers to the
        // entrance by this string.
        piece.placeIntroAnimationName = "PlaceIntro";
    }
}

// Prepares one sprite and one sound for each hit. With steps = 3 the sprites are layers 0, 1 and
// 2, and the sounds are item_box_layer_1, item_box_layer_2 and item_box.
void BuildStepBox(GameObject& root, const ItemSettings& settings, int steps) {
    auto& box = ObstacleCatalogue::BuildPiece<Item_MultiStepPickable>(root, settings);
    GameObject& bg = ObstacleCatalogue::AddLayer(box, *box.contentContainer, "Background", ObstacleArt::StepBox(steps, 0));
    box.BGRenderer = engine::Ref<engine::SpriteRenderer>(bg.GetComponent<engine::SpriteRenderer>());
    // Entry 0 is the sprite the background already shows, so the list starts with the untouched
    // crate.
    for (int s = 0; s < steps; ++s) box.BGSteps.push_back(engine::SpriteAtlas::Get(ObstacleArt::StepBox(steps, s)));
    for (int s = 1; s < steps; ++s) box.StepsSound.push_back("item_box_layer_" + std::to_string(s));
    // The last layer gets the sound of an ordinary crate, which brings the sound list to the same
    // length as the sprite list.
    box.StepsSound.push_back("item_box");
}

void BuildEgg(GameObject& root, const ItemSettings& settings) {
    auto& egg = ObstacleCatalogue::BuildPiece<Item_Egg>(root, settings);
    GameObject& bg = ObstacleCatalogue::AddLayer(egg, *egg.contentContainer, "Background", ObstacleArt::Egg(-1));
    // The renderer is kept because the egg has a single layer, and a colour change means giving
    // that layer another sprite.
    egg.BGRenderer = engine::Ref<engine::SpriteRenderer>(bg.GetComponent<engine::SpriteRenderer>());
    auto sprite = [](int c) { return engine::SpriteAtlas::Get(ObstacleArt::Egg(c)); };
    egg.Egg_Normal = sprite(-1);
    // The numbers are block colour indices and must keep this order: blue 0, red 1, green 2,
    // yellow 3, purple 4, orange 5.
    egg.Egg_Blue = sprite(0);
    egg.Egg_Red = sprite(1);
    egg.Egg_Green = sprite(2);
    egg.Egg_Yellow = sprite(3);
    egg.Egg_Purple = sprite(4);
    egg.Egg_Orange = sprite(5);
    // The effect names are separate fields, so the loop goes through their addresses to set all
    // seven to the same effect.
    for (std::string* e : {&egg.Explode_Normal, &egg.Explode_Blue, &egg.Explode_Red, &egg.Explode_Green,
                           &egg.Explode_Yellow, &egg.Explode_Purple, &egg.Explode_Orange})
        *e = ItemCatalogue::kExplodeEffect;
    egg.animator = engine::Ref<engine::Animator>(
        &AddAnimator(root, States({{"Idle", 1, true}, {"ChangeColor", 1, false}}), true));
}

void BuildLamp(GameObject& root, const ItemSettings& settings) {
    auto& lamp = ObstacleCatalogue::BuildPiece<Item_Lamp>(root, settings);
    ObstacleCatalogue::AddLayer(lamp, *lamp.contentContainer, "Icon", "lamp");
    lamp.OnRenderer = Look(lamp, *lamp.contentContainer, "On", "lamp_glow");
}

void BuildSerialLamp(GameObject& root, const ItemSettings& settings) {
    auto& lamp = ObstacleCatalogue::BuildPiece<Item_SerialLamp>(root, settings);
    GameObject& content = *lamp.contentContainer;
    ObstacleCatalogue::AddLayer(lamp, content, "Plate", "seriallamp_plate");
    // The names serve twice, as the child's name and as the key of its sprite. The frame parts
    // start hidden.
    for (const char* name : Item_SerialLamp::kFrameNames)
        ObstacleCatalogue::AddLayer(lamp, content, name, ObstacleArt::SerialFrame(name)).SetActive(false);
    GameObject& lit = ObstacleCatalogue::AddLayer(lamp, content, "Lit", "seriallamp", {0.8f, 0.8f, 1});
    // The glow is a child of the lit lamp, so it takes on the 0.8 scale and is shown or hidden
    // together with it.
    ObstacleCatalogue::AddLayer(lamp, lit, "Glow", "lamp_glow");
    // Uses the same sprite and scale as the lit lamp, without a glow child, so both looks cover
    // the same area.
    lamp.OnRenderer = Look(lamp, content, "Off", "seriallamp", 0.8f);
    // Must come after the frame layers have been created, since it binds to them.
    lamp.BindFrame();
    lamp.lampExplodePrefab = ItemCatalogue::kChangeEffect;
}

// T has to offer closedLook, openLook and animator. Locks and gem boxes share this builder and
// differ only in their sprites and state names.
template <class T>
void BuildOpenClose(GameObject& root, const ItemSettings& settings, const char* closedSprite, const char* openSprite,
                    const char* closedState, const char* openState) {
    auto& piece = ObstacleCatalogue::BuildPiece<T>(root, settings);
    piece.closedLook = Look(piece, *piece.contentContainer, "Closed", closedSprite);
    piece.openLook = Look(piece, *piece.contentContainer, "Open", openSprite);
    // Both looks lie in the same place, so one has to start hidden; a new piece shows its closed
    // side.
    piece.openLook->SetActive(false);
    piece.animator = engine::Ref<engine::Animator>(&AddAnimator(root, OpenClose(closedState, openState), true));
}

void BuildJelly(GameObject& root, const ItemSettings& settings) {
    auto& jelly = ObstacleCatalogue::BuildPiece<Item_Jelly>(root, settings);
    ObstacleCatalogue::AddLayer(jelly, *jelly.contentContainer, "Icon", "jelly");
    std::vector<AnimatorState> states{{"Idle", 1, true}};
    // One state for each direction of movement. Each reports "AnimationDone" at 0.3, its full
    // length, so the event cannot come before the move has finished.
    for (const char* move : {"MoveRight", "MoveLeft", "MoveTop", "MoveBottom"})
        states.push_back({move, 0.3f, false, {{0.3f, "AnimationDone"}}});
    jelly.animator = engine::Ref<engine::Animator>(&AddAnimator(root, States(std::move(states)), false));
    // The sparkle hangs under the content container, so hiding the content hides it as well.
    GameObject& sparkle = jelly.contentContainer->CreateChild("Particles");
    auto& p = sparkle.AddComponent<engine::ParticleSystem>();
    p.sortingOrder = 150;
    p.renderMode = engine::ParticleRenderMode::Spark;
    p.startColor = engine::ColorRange(engine::Color{0.6f, 1, 0.6f, 1}, engine::Color{1, 1, 1, 1});
    p.startSize = engine::FloatRange(0.05f, 0.1f);
    p.startLifetime = engine::FloatRange(0.2f, 0.4f);
    p.startSpeed = engine::FloatRange(0.8f, 1.6f);
    // A rate of 30 over a duration of 0.3 gives about nine sparks, and without looping the burst
    // does not repeat.
    p.emissionRate = 30;
    p.duration = 0.3f;
    p.loop = false;
    // Inactive at first, so a jelly does not sparkle as soon as it is built.
    sparkle.SetActive(false);
    jelly.particles = engine::Ref<GameObject>(&sparkle);
}

// The look of what a cage holds, behind its bars.
std::string ContentSprite(ItemType content) {
    const int t = ToInt(content);
    // Maps the type number to a colour index: 34 gives -1 for the plain balloon, 35 gives 0 and 40
    // gives 5. The crates on the next line follow the same pattern from 41.
    if (t >= 34 && t <= 40) return ObstacleArt::Balloon(t == 34 ? -1 : t - 35);
    if (t >= 41 && t <= 47) return ObstacleArt::Box(t == 41 ? -1 : t - 42);
    switch (content) {
        // Layered crates show their outermost layer, step 0, which is also how they look uncaged
        // before the first hit.
        case ItemType::Pickable_3StepBox: return ObstacleArt::StepBox(3, 0);
        case ItemType::Pickable_2StepBox: return ObstacleArt::StepBox(2, 0);
        case ItemType::Pickable_Egg: return ObstacleArt::Egg(-1);
        case ItemType::Pickable_Lamp: return "lamp";
        case ItemType::Pickable_Jelly: return "jelly";
        case ItemType::Pickable_Lock: return "padlock";
        case ItemType::Pickable_Cherry: return "cherry";
        case ItemType::Pickable_GemBox: return "gembox";
        case ItemType::IronBox: return "ironbox";
        case ItemType::HoneyJar: return "honeyjar";
        case ItemType::PickableOnGround_Bear: return "cage_bear";
        case ItemType::BowlingBall: return "cage_bowlingball";
        // Any content without a case above is drawn as a bowling pin, so a new kind of content
        // needs its own case to look right.
        default: return "cage_bowlingpin";
    }
}

void BuildCage(GameObject& root, const ItemSettings& settings) {
    auto& cage = ObstacleCatalogue::BuildPiece<Item_Cage>(root, settings);
    // One template for every cage: each knows every content look and shows its own.
    for (ItemType cageType : CageTypes()) {
        const ItemType content = Item_Cage::GetContentType(cageType);
        // Different cage types may hold the same content. Only the first of them adds a look,
        // which keeps each content type in the list once.
        const bool known = std::any_of(cage.contents.begin(), cage.contents.end(),
                                       [content](const Item_Cage::Content& c) { return c.type == content; });
        if (known) continue;
        engine::Ref<GameObject> look = Look(cage, *cage.contentContainer, "Content", ContentSprite(content), 0.78f);
        // All looks start hidden, otherwise they would be drawn on top of one another until the
        // cage picks its own.
        look->SetActive(false);
        cage.contents.push_back({content, look});
    }
    ObstacleCatalogue::AddLayer(cage, *cage.contentContainer, "Bars", "cage");
}

template <class T>
void BuildSingle(GameObject& root, const ItemSettings& settings, const char* sprite, const char* sound = "") {
    auto& piece = ObstacleCatalogue::BuildPiece<T>(root, settings);
    ObstacleCatalogue::AddLayer(piece, *piece.contentContainer, "Icon", sprite);
    // The branch is resolved at compile time, so T may be a class without explodeSoundName; for
    // such a class the sound argument is ignored.
    if constexpr (std::is_base_of_v<Item_SimplePickable, T>) piece.explodeSoundName = sound;
}

void BuildBubble(GameObject& root, const ItemSettings& settings) {
    auto& bubble = ObstacleCatalogue::BuildPiece<Item_Bubble>(root, settings);
    // Drawn over the piece in its cell.
    GameObject& icon = ObstacleCatalogue::AddLayer(bubble, *bubble.contentContainer, "Icon", "bubble", {1.08f, 1.08f, 1});
    // AddLayer puts an order manager on every layer, so the lookup finds one here. The extra value
    // raises the bubble in the drawing order.
    icon.GetComponent<ItemRendererOrderManager>()->extraValue = 2;
    bubble.animator = engine::Ref<engine::Animator>(
        &AddAnimator(root, States({{"Idle", 1, true}, {"BubbleIntro", 0.4f, false, {{0.4f, "IntroDone"}}}}), false));
}

using Builder = std::function<void(GameObject&, const ItemSettings&)>;

// Chooses the build function for a type. Ranges are tested before the switch because their members
// share a builder, and whatever is chosen must own its data, as it runs long after this call.
Builder BuilderFor(ItemType type) {
    using R = GameObject;
    using S = ItemSettings;
    // Has to come before the range test: the plain balloon is inside that range too, and there it
    // would get colour -1 and be tied to a block colour that does not exist.
    if (type == ItemType::Pickable_Balloon)
        return [](R& r, const S& s) { BuildPlain(r, s, ObstacleArt::Balloon(-1), "item_balloon", ItemType::None, true); };
    if (IsBalloon(type)) {
        // A coloured balloon goes only with blasts of its colour.
        const int c = ColourOfRange(type, 35);
        // The colour is captured by value and sets both the sprite and the block type that may
        // pick the balloon. Type 37, for example, gives colour 2, green.
        return [c](R& r, const S& s) { BuildPlain(r, s, ObstacleArt::Balloon(c), "item_balloon", BlockOfColour(c), true); };
    }
    if (IsCrate(type)) {
        // Any blast picks a crate; the colour tells which goal it counts for.
        const int c = ColourOfRange(type, 42);  // -1 for the plain crate
        return [c](R& r, const S& s) { BuildPlain(r, s, ObstacleArt::Box(c), "item_box", ItemType::None, false); };
    }
    // One builder serves every cage type, since the template carries all the content looks.
    if (IsCage(type)) return BuildCage;
    switch (type) {
        case ItemType::Bubble: return BuildBubble;
        case ItemType::Pickable_3StepBox: return [](R& r, const S& s) { BuildStepBox(r, s, 3); };
        case ItemType::Pickable_2StepBox: return [](R& r, const S& s) { BuildStepBox(r, s, 2); };
        case ItemType::Pickable_Cherry:
            return [](R& r, const S& s) { BuildPlain(r, s, "cherry", "item_cherry", ItemType::None, false); };
        case ItemType::Honey:
            return [](R& r, const S& s) { BuildPlain(r, s, "honey", "item_honey_2", ItemType::None, false); };
        case ItemType::Pickable_Egg: return BuildEgg;
        case ItemType::Pickable_Lamp: return BuildLamp;
        case ItemType::Pickable_SerialLamp: return BuildSerialLamp;
        case ItemType::Pickable_Lock:
            return [](R& r, const S& s) { BuildOpenClose<Item_Lock>(r, s, "padlock", "padlock_open", "Lock_Close", "Lock_Open"); };
        case ItemType::Pickable_GemBox:
        // Shares the builder of the closed box, so its template also begins with the closed look
        // showing.
        case ItemType::Pickable_GemBoxOpened:
            return [](R& r, const S& s) {
                BuildOpenClose<Item_GemBox>(r, s, "gembox", "gembox_open", "GemBox_Close", "GemBox_Open");
            };
        case ItemType::Pickable_Jelly: return BuildJelly;
        case ItemType::HoneyJar: return [](R& r, const S& s) { BuildSingle<Item_HoneyJar>(r, s, "honeyjar"); };
        case ItemType::IronBox: return [](R& r, const S& s) { BuildSingle<Item_IronBox>(r, s, "ironbox"); };
        // Yields an empty function. It must not be called, so types that end up here have to stay
        // out of ObstacleTypes.
        default: return nullptr;
    }
}

}  // namespace

void ObstacleCatalogue::SetUpPiece(Item& item, GameObject& root, const ItemSettings& settings) {
    item.ApplySettings(settings);
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.size = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    // The root sits at the centre of the piece's first cell, so a larger piece needs its collider
    // shifted to the middle of its footprint. A 2 by 2 piece gets size 2 by 2 and offset (0.5,
    // 0.5); a single cell gets offset 0.
    collider.offset = {(settings.width - 1) / 2.0f, (settings.height - 1) / 2.0f};
    item.collider = engine::Ref<engine::Collider2D>(&collider);
    // The looks go under a child of their own, so they can be hidden while the root and its
    // collider stay active.
    GameObject& content = root.CreateChild("Content");
    item.contentContainer = engine::Ref<GameObject>(&content);
}

GameObject& ObstacleCatalogue::AddLayer(Item& item, GameObject& parent, const char* name, const std::string& sprite,
                                        engine::Vec3 scale) {
    GameObject& layer = parent.CreateChild(name);
    layer.transform().setLocalScale(scale);
    auto& r = layer.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(sprite));
    // Ties the renderer to the item, so the layer's drawing order is managed along with that of
    // the piece. A sprite added without this would not follow it.
    auto& order = layer.AddComponent<ItemRendererOrderManager>();
    order.item = engine::Ref<Item>(&item);
    order.renderers.emplace_back(&r);
    return layer;
}

ItemSettings ObstacleCatalogue::SettingsFor(ItemType type) {
    // Fields not set below, width and height among them, keep the defaults of ItemSettings.
    ItemSettings s;
    s.explodePrefab = ItemCatalogue::kExplodeEffect;
    s.changeEffectPrefab = ItemCatalogue::kChangeEffect;
    s.hasGoalCollectEffect = true;
    // Balloons, cherries and eggs fall with the blocks; everything else stays where it was put.
    s.staticObject = !(IsBalloon(type) || type == ItemType::Pickable_Cherry || type == ItemType::Pickable_Egg);
    // The bubble floats over another piece's cell.
    if (type == ItemType::Bubble) s.fillSpace = false;
    return s;
}

bool ObstacleCatalogue::Covers(ItemType type) {
    // A plain linear search is enough, as the list has only 16 + 12 + 27 = 55 entries.
    const auto& types = ObstacleTypes();
    return std::find(types.begin(), types.end(), type) != types.end();
}

void ObstacleCatalogue::Register(engine::TemplateRegistry& templates, ItemFactory& factory) {
    // Comes first because the builders fetch their sprites from the atlas by name.
    ObstacleArt::RegisterSprites();
    for (ItemType type : ObstacleTypes()) {
        const std::string name = ItemCatalogue::PieceTemplateName(type);
        const ItemSettings settings = SettingsFor(type);
        // The builder and the settings are copied into the closure, since the registry keeps it
        // after this loop has ended.
        templates.Register(name, [build = BuilderFor(type), settings](GameObject& root) { build(root, settings); });
        // Uses the same name and settings as the template, so the factory's entry and the built
        // piece agree on footprint and behaviour.
        factory.itemPrefabs[type] = ItemPrefab{name, settings};
    }
}

}  // namespace Quorvel
