#pragma once
// Builds the match's tutorial overlay: a canvas over the match's interface and under its dialogs
// with the dim and its highlights, the speech bubble, the hand, the arrow and the screen-wide
// click area, and the highlights over the four tool buttons and the goal panel. The overlay is
// hidden until a level's tutorial shows a step.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "game/match/tools/MatchToolTemplates.h"

namespace Quorvel {

class ItemGrid;
class MatchTutorial;

struct MatchTutorialBuilder {
    static constexpr const char* kBlockMask = "TutorialBlockMask";
    static constexpr const char* kItemMask = "TutorialItemMask";
    static constexpr const char* kHandSprite = "tutorial_hand";
    static constexpr const char* kArrowSprite = "tutorial_arrow";
    // Over the match's bars and tool panels, under the lock screen and the dialogs.
    static constexpr int kSortingOrder = 80;

    // The two cell highlight templates and the hand and arrow pictures.
    static void Register(engine::TemplateRegistry& templates);
    // The overlay as a root of `scene`; the button highlights go onto `buttons`, the goal's onto
    // `goalPanel` (either may be absent).
    static MatchTutorial& Build(engine::Scene& scene, ItemGrid* grid, const MatchToolTemplates::ToolButtons& buttons,
                                engine::GameObject* goalPanel);
};

}  // namespace Quorvel
