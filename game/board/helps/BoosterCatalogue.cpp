/*
 * Builds the hammer, anvil and glove objects in code: a root carrying the effect component, with
 * the sprites on child objects. Register stores each builder under a template name and gives the
 * factory the same name. The hammer also gets an animator, whose timed events call back into the
 * Hammer component.
 */
#include "game/board/helps/BoosterCatalogue.h"

#include <memory>

#include "engine/render/Animator.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ItemFactory.h"
#include "game/board/helps/Anvil.h"
#include "game/board/helps/BoxingGlove.h"
#include "game/board/helps/Hammer.h"

namespace Quorvel {

using engine::GameObject;

namespace {

// The sprite sits on a child so that its scale and rotation stay separate from the root, which the
// effects move.
GameObject& Icon(GameObject& parent, const char* sprite, float scale, int order) {
    GameObject& icon = parent.CreateChild("Icon");
    icon.transform().setLocalScale({scale, scale, 1});
    icon.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(sprite), order);
    return icon;
}

// Waits until "PlayHit", then the blow half-way through a half-second swing.
std::shared_ptr<const engine::AnimatorController> HammerController() {
    // Built on first use and then shared, as const, by every hammer.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter({"PlayHit", engine::AnimatorParameterType::Bool, 0});
        c->AddState({"Idle", 1.0f, true});
        // These event names must match the strings Hammer::OnAnimationEvent compares, or the blow
        // and the exit never happen.
        c->AddState({"Hit", 0.5f, false, {{0.25f, "OnHit"}, {0.5f, "OnHitAnimationFinished"}}});
        c->AddTransition({"Idle", "Hit", {engine::AnimatorCondition::BoolIs("PlayHit", true)}});
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

void BuildHammer(GameObject& root) {
    auto& hammer = root.AddComponent<Hammer>();
    auto& animator = root.AddComponent<engine::Animator>(HammerController());
    // Hammer starts its swing through this reference; if it were empty, the hammer would arrive
    // and never strike.
    hammer.animator = engine::Ref<engine::Animator>(&animator);
    Icon(root, "hammer", 1.3f, BoosterCatalogue::kOrder);
}

void BuildAnvil(GameObject& root) {
    root.AddComponent<Anvil>();
    Icon(root, "anvil", 1.2f, BoosterCatalogue::kOrder);
}

void BuildGlove(GameObject& root) {
    auto& glove = root.AddComponent<BoxingGlove>();
    // Places the arm's end 0.45 to the left of the glove's own position, behind the fist.
    glove.endOffset = -0.45f;
    // With 14 joints there are 13 gaps, so the arm is at its rest spacing when it is 3.9 long.
    glove.partsBaseSpacing = 0.3f;
    const engine::Color steel{0.62f, 0.66f, 0.74f, 1};
    for (int i = 0; i < BoosterCatalogue::kArmJoints; ++i) {
        BoxingGlove::BoneInfo bone;
        for (auto* part : {&bone.part1, &bone.part2}) {
            GameObject& bar = root.CreateChild("ArmBar");
            // The lower order draws the bars behind the fist.
            auto& r = bar.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("white"), BoosterCatalogue::kOrder - 2);
            r.size = engine::Vec2{0.42f, 0.07f};
            r.color = steel;
            *part = engine::Ref<GameObject>(&bar);
        }
        glove.Parts.push_back(bone);
    }
    // The fist is drawn pointing up; it punches to the right.
    GameObject& fist = Icon(root, "glove", 1.1f, BoosterCatalogue::kOrder);
    fist.transform().setLocalRotation(-90);
}

}  // namespace

// Both halves are needed: the registry holds the builder, and the factory entry holds the name to
// look it up by.
void BoosterCatalogue::Register(engine::TemplateRegistry& templates, ItemFactory& factory) {
    templates.Register(kHammer, BuildHammer);
    templates.Register(kAnvil, BuildAnvil);
    templates.Register(kBoxingGlove, BuildGlove);
    factory.hammer_Prefab = kHammer;
    factory.anvil_Prefab = kAnvil;
    factory.boxingGlove_Prefab = kBoxingGlove;
}

}  // namespace Quorvel
