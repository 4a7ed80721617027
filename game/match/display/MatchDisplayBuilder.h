#pragma once
// Builds the match's heads-up display: a canvas over the camera's view holding the top bar (moves,
// goal panel, score, star bar) and the bottom bar (a row for the tool buttons). The canvas shares
// the board's world space, so a goal copy flies from a piece straight into the panel.
//
// Also registers the display's templates: the goal icon and the two bursts it plays.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "game/match/display/GoalItemContainer.h"
#include "game/match/display/MatchBar.h"
#include "game/match/display/MoveDisplayer.h"
#include "game/match/display/ScoreDisplayer.h"
#include "game/match/display/StarProgressBar.h"

namespace Quorvel {

class ItemGrid;

struct MatchDisplay {
    static constexpr const char* kGoalItem = "GoalItem";
    static constexpr const char* kReachEffect = "GoalReachEffect";
    static constexpr const char* kReachHitEffect = "GoalReachHitEffect";
    static constexpr int kSortingOrder = 10;  // over the board, under the dialogs
    // Canvas units of the top and bottom bars (the board is framed between them).
    static constexpr float kTopBarHeight = 430;
    static constexpr float kBottomBarHeight = 250;
    // The fills at which the three stars sit on the bar.
    static constexpr float kStarSteps[4] = {0, 0.3f, 0.6f, 1.0f};

    engine::Ref<engine::GameObject> root;  // the canvas
    engine::Ref<GoalItemContainer> goalItemContainer;
    engine::Ref<MoveDisplayer> moveDisplayer;
    engine::Ref<ScoreDisplayer> scoreDisplayer;
    engine::Ref<StarProgressBar> starProgressBar;
    engine::Ref<MatchTopBar> topBar;
    engine::Ref<MatchBottomBar> bottomBar;
    // The area of the bottom bar where the tool buttons go (220 canvas units tall, no layout).
    engine::Ref<engine::GameObject> toolButtons;

    static void RegisterTemplates(engine::TemplateRegistry& templates);
    // Builds the display as a root of `scene`; with a board, the goal panel becomes its panel.
    static MatchDisplay Build(engine::Scene& scene, ItemGrid* grid);
};

}  // namespace Quorvel
