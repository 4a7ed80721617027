/*
 * Assembles the mascot, the finish cover, the level-complete banner, the sparkle and the star
 * burst in code, from objects, components and sprites looked up by name. Build makes the mascot
 * and the switched-off cover at once and returns references to them; the other three are
 * registered as builder functions under their template names. The animator controllers are built
 * on first use and shared afterwards, and timed events in their states report moments such as the
 * end of the banner or of the mascot's exit.
 */
#include "game/match/effects/MatchEffects.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/match/effects/EffectArt.h"
#include "game/match/effects/FireflyPuppet.h"
#include "game/match/effects/LogoAnimation.h"
#include "game/match/effects/MoveSparkleEffect.h"
#include "game/shell/AutoDestruct.h"

namespace Quorvel {

namespace {

using engine::AnimatorCondition;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kLight = Color::RGBA8(255, 236, 110);
const Color kCover = Color::RGBA8(22, 26, 52);
constexpr float kBannerSeconds = 1.5f;
// Over the board's pieces and their effects.
constexpr int kSparkleSortingOrder = 600;

// Adds a RectTransform when the object has none, so it works on plain scene objects as well as on
// UI ones.
engine::RectTransform& RectOf(GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    return rt ? *rt : go.AddComponent<engine::RectTransform>();
}

GameObject& Child(GameObject& parent, const char* name, Vec2 size, Vec2 position) {
    GameObject& go = engine::CreateUiObject(parent, name);
    RectOf(go).setSizeDelta(size);
    RectOf(go).setAnchoredPosition(position);
    return go;
}

engine::Image& Picture(GameObject& go, const char* sprite) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get(sprite);
    image.preserveAspect = true;
    // Decoration must not catch taps meant for the board or the interface around it.
    image.raycastTarget = false;
    return image;
}

// Stars thrown out of a point, falling as they fade; the object goes when they are gone.
void BuildStarParticles(GameObject& root) {
    auto& stars = root.AddComponent<engine::ParticleSystem>();
    stars.loop = false;
    stars.duration = 0.2f;
    stars.emissionRate = 0;
    // All 28 stars leave at time 0, and with a continuous rate of 0 no others follow.
    stars.bursts = {{0, 28}};
    stars.sprite = engine::SpriteAtlas::Get("star");
    stars.startSpeed = {3, 7};
    stars.startLifetime = {0.6f, 1.2f};
    stars.startSize = {0.25f, 0.5f};
    stars.startColor = {kLight, Color{1, 1, 1, 1}};
    stars.gravity = {0, -6};
    stars.drag = 1.5f;
    stars.endSizeScale = 0.4f;
    stars.sortingOrder = kSparkleSortingOrder;
    // The longest-lived star lasts 1.2 s from the burst at time 0, so 1.5 s lets the last one fade
    // before the object goes.
    root.AddComponent<AutoDestruct>().duration = 1.5f;
}

void BuildSparkle(GameObject& root) {
    auto& head = root.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(EffectArt::kSparkle));
    // One above the trail, so the spark's head is drawn over its own particles.
    head.sortingOrder = kSparkleSortingOrder + 1;
    root.transform().setLocalScale({0.9f, 0.9f, 1});
    auto& trail = root.AddComponent<engine::ParticleSystem>();
    // With lifetimes of at most 0.55 s, 90 particles a second keep about 50 alive at the very
    // most.
    trail.emissionRate = 90;
    trail.startSpeed = {0.1f, 0.6f};
    trail.startLifetime = {0.25f, 0.55f};
    trail.startSize = {0.12f, 0.28f};
    trail.startColor = {kLight, Color{1, 1, 1, 1}};
    trail.endSizeScale = 0.2f;
    trail.sortingOrder = kSparkleSortingOrder;
    auto& sparkle = root.AddComponent<MoveSparkleEffect>();
    // MoveTo reaches the trail through this reference to stop it on arrival.
    sparkle.particle = &trail;
}

std::shared_ptr<const engine::AnimatorController> BannerController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // The event sits at the very end of the 1.5 s state and reaches LogoAnimation, whose Done
        // ends the wait. The name must match the one OnAnimationEvent compares with. The state
        // outlasts the banner's 0.6 s entrance and stays far below the 10 s wait limit.
        c->AddState({"Play", kBannerSeconds, false, {{kBannerSeconds, "Done"}}});
        return c;
    }();
    return controller;
}

// A UI banner for the match canvas: the ribbon, its words and a burst of stars behind it.
void BuildBanner(GameObject& root) {
    auto& rt = RectOf(root);
    rt.setSizeDelta({940, 300});
    rt.setAnchoredPosition({0, 120});
    Picture(root, EffectArt::kBanner);
    GameObject& text = Child(root, "Text", {820, 120}, {0, 30});
    auto& label = text.AddComponent<engine::Label>();
    label.text = "Level Complete!";
    label.fontSize = 72;
    label.wrap = false;
    label.bold = true;
    label.color = Color{1, 1, 1, 1};
    label.raycastTarget = false;
    GameObject& burst = engine::CreateUiObject(root, "Stars");
    // The stars get an object of their own because the builder also adds a timed removal: after
    // 1.5 s that takes the burst away, not the banner.
    BuildStarParticles(burst);
    root.AddComponent<LogoAnimation>();
    root.AddComponent<engine::Animator>(BannerController());
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MatchEffects::FireflyController() {
    // Built on the first call and shared by every later caller, hence the pointer to const.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // Moods and poses are bools because they hold until someone changes them; a blink is a
        // single event, so it is a trigger.
        for (const char* b : {"HeadDown", "LookAround", "MouthClose", "Sad", "Scared", "MoveOut"})
            c->AddParameter({b, engine::AnimatorParameterType::Bool, 0});
        c->AddParameter({"Blink", engine::AnimatorParameterType::Trigger, 0});
        c->AddState({"Idle", 2, true});
        c->AddState({"Blink", kBlinkSeconds, false});
        // SadHeadDown has no parameter of its own: it is reached when HeadDown is set while the
        // mascot is already Sad.
        for (const char* pose : {"HeadDown", "LookAround", "MouthClose", "Sad", "SadHeadDown", "Scared"})
            c->AddState({pose, 1, true});
        c->AddState({"Happy", kHappySeconds, false, {{0.05f, "PlayHappySound"}}});
        // Nothing leads out of the exit: its last moment is what reports it.
        c->AddState({"MoveOut", kMoveOutSeconds, false, {{kMoveOutSeconds, "OnMoveOutPlayed"}}});
        c->SetDefaultState("Idle");

        auto is = [](const char* p, bool v) { return std::vector<AnimatorCondition>{AnimatorCondition::BoolIs(p, v)}; };
        // The empty source name stands for any state, so the exit can interrupt whatever the
        // mascot is doing.
        c->AddTransition({"", "MoveOut", is("MoveOut", true)});
        c->AddTransition({"Idle", "Scared", is("Scared", true)});
        c->AddTransition({"Idle", "Sad", is("Sad", true)});
        // The poses lead only to Idle or Blink, apart from the exit. A mood raised during a pose
        // is therefore reached by way of Idle, once the pose is released or a blink interrupts it.
        for (const char* pose : {"HeadDown", "LookAround", "MouthClose"}) {
            c->AddTransition({"Idle", pose, is(pose, true)});
            c->AddTransition({pose, "Idle", is(pose, false)});
            c->AddTransition({pose, "Blink", {AnimatorCondition::Trigger("Blink")}});
        }
        c->AddTransition({"Idle", "Blink", {AnimatorCondition::Trigger("Blink")}});
        // A blink returns to Idle even when it began in a pose. If LookAround is still set, the
        // path is LookAround, Blink, Idle, then LookAround again.
        c->AddTransition({"Blink", "Idle", {}, 1.0f});
        c->AddTransition({"Sad", "Scared", is("Scared", true)});
        c->AddTransition({"Sad", "SadHeadDown", is("HeadDown", true)});
        // Clearing Sad does not go straight back to Idle: the mascot plays Happy for 0.8 s first,
        // and Happy then leads to Idle.
        c->AddTransition({"Sad", "Happy", is("Sad", false)});
        c->AddTransition({"SadHeadDown", "Scared", is("Scared", true)});
        c->AddTransition({"SadHeadDown", "Happy", is("Sad", false)});
        c->AddTransition({"SadHeadDown", "Sad", is("HeadDown", false)});
        c->AddTransition({"Scared", "Sad", is("Sad", true)});
        c->AddTransition({"Scared", "Happy", is("Scared", false)});
        c->AddTransition({"Happy", "Idle", {}, 1.0f});
        return c;
    }();
    return controller;
}

void MatchEffects::RegisterTemplates(engine::TemplateRegistry& templates) {
    // The art comes first because the builders look their sprites up by name when they run.
    EffectArt::Register();
    templates.Register(kLogoAnimation, BuildBanner);
    templates.Register(kMoveSparkleEffect, BuildSparkle);
    templates.Register(kStarParticles, BuildStarParticles);
}

Firefly& MatchEffects::BuildFirefly(GameObject& parent) {
    // Repeated here because the mascot can also be built alone, without RegisterTemplates.
    EffectArt::Register();
    GameObject& root = engine::CreateUiObject(parent, "Firefly");
    RectOf(root).setSizeDelta({220, 220});
    auto& puppet = root.AddComponent<FireflyPuppet>();
    auto& animator = root.AddComponent<engine::Animator>(FireflyController());
    puppet.animator = &animator;
    auto& firefly = root.AddComponent<Firefly>();
    firefly.animator = &animator;

    // The puppet moves and turns this inner object, so the root keeps the place its owner gives
    // it.
    GameObject& body = Child(root, "Body", {220, 220}, {0, 0});
    puppet.body = &body;
    // The pictures are created from back to front: glow, wings, shell, eyes and mouth.
    puppet.glow = &Picture(Child(body, "Glow", {300, 300}, {0, -40}), EffectArt::kGlow);
    puppet.leftWing = &Picture(Child(body, "LeftWing", {80, 120}, {-62, 40}), EffectArt::kWing);
    puppet.rightWing = &Picture(Child(body, "RightWing", {80, 120}, {62, 40}), EffectArt::kWing);
    puppet.bodyImage = &Picture(Child(body, "Shell", {220, 220}, {0, 0}), EffectArt::kBody);
    // The sign mirrors the eyes about the middle: -1 puts the left one at x = -28, 1 puts the
    // right one at 28.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& eye = Child(body, side < 0 ? "LeftEye" : "RightEye", {46, 46}, {side * 28, 18});
        Picture(eye, EffectArt::kEye);
        GameObject& pupil = Child(eye, "Pupil", {22, 22}, {0, 0});
        Picture(pupil, EffectArt::kPupil);
        // Two units larger than the 46-unit eye and created after the pupil, so a closed lid
        // covers both.
        GameObject& lid = Child(eye, "Lid", {48, 48}, {0, 0});
        Picture(lid, EffectArt::kLid);
        lid.SetActive(false);
        (side < 0 ? puppet.leftPupil : puppet.rightPupil) = &pupil;
        (side < 0 ? puppet.leftLid : puppet.rightLid) = &lid;
    }
    puppet.mouth = &Picture(Child(body, "Mouth", {60, 30}, {0, -22}), EffectArt::kMouthSmile);
    return firefly;
}

MatchEffects MatchEffects::Build(engine::Scene& scene, GameObject& canvasRoot) {
    RegisterTemplates(engine::World::Current().templates());
    MatchEffects effects;
    // Beside the board, just under the top bar's left end.
    Firefly& firefly = BuildFirefly(canvasRoot);
    auto& rt = RectOf(firefly.gameObject());
    // Both anchors sit at the parent's top left corner, so the position below means 150 units
    // right and 560 down from it, whatever the canvas size.
    rt.setAnchors({0, 1}, {0, 1});
    rt.setAnchoredPosition({150, -560});
    effects.firefly = &firefly;

    GameObject& cover = scene.CreateObject("FinishGameEffect");
    // Called for its side effect: the cover comes from the scene, not from CreateUiObject, and
    // gets its RectTransform here.
    RectOf(cover);
    auto& canvas = cover.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kFinishCoverSortingOrder;
    auto& group = cover.AddComponent<engine::CanvasGroup>();
    // The lock screen under the cover still takes its tap.
    group.blocksRaycasts = false;
    group.interactable = false;
    GameObject& fill = engine::CreateUiObject(cover, "Fill");
    // Zero insets stretch the fill over the whole cover.
    RectOf(fill).SetInsets(0, 0, 0, 0);
    auto& image = fill.AddComponent<engine::Image>();
    image.color = kCover;
    image.raycastTarget = false;
    auto& finish = cover.AddComponent<FinishGameEffect>();
    finish.canvasGroup = &group;
    // Switched off last, once everything is wired, so the cover does not hide the match from the
    // start.
    cover.SetActive(false);
    effects.finishGameEffect = &finish;
    return effects;
}

}  // namespace Quorvel
