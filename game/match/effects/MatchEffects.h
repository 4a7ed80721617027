#pragma once
// Builds the end-of-level effects the match scene holds and registers the templates the victory
// makes as it goes: the level-complete banner, the move sparkle and a burst of stars.
//
// In the scene: the mascot beside the board (on the match canvas, below the top bar) and the
// finish cover, a canvas of its own over the match and under the dialogs.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "game/match/effects/FinishGameEffect.h"
#include "game/match/effects/Firefly.h"

namespace Quorvel {

struct MatchEffects {
    static constexpr const char* kLogoAnimation = "LogoAnimation";
    static constexpr const char* kMoveSparkleEffect = "MoveSparkleEffect";
    static constexpr const char* kStarParticles = "StarParticles";
    // Over the match canvas and the lock screen, under the dialogs (100).
    static constexpr int kFinishCoverSortingOrder = 95;
    // The exit's length: the mascot flies off, then reports.
    static constexpr float kMoveOutSeconds = 1;
    static constexpr float kHappySeconds = 0.8f;
    static constexpr float kBlinkSeconds = 0.16f;

    engine::Ref<Firefly> firefly;
    engine::Ref<FinishGameEffect> finishGameEffect;

    static void RegisterTemplates(engine::TemplateRegistry& templates);
    // The mascot under the match canvas `canvasRoot`, the finish cover as a root of `scene`; also
    // registers the templates (harmless when done before).
    static MatchEffects Build(engine::Scene& scene, engine::GameObject& canvasRoot);
    // The mascot alone, under any UI object.
    static Firefly& BuildFirefly(engine::GameObject& parent);
    // The mascot's states and the moods that lead between them.
    static std::shared_ptr<const engine::AnimatorController> FireflyController();
};

}  // namespace Quorvel
