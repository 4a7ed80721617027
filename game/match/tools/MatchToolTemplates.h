#pragma once
// The match's tools as the scene holds them: the five tool templates (the block picker and the
// four boosters, each booster with a panel that tells what a tap does and a button of its own to
// put the tool away while the bars are hidden), the four buttons of the tool bar, and the scene's
// tool list that joins them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "game/match/GameMatch.h"

namespace Quorvel {

class MatchToolButton;

class MatchToolTemplates {
public:
    static constexpr const char* kBlockPicker = "GameMatchTool_BlockPicker";
    static constexpr const char* kHammer = "GameMatchTool_Hammer";
    static constexpr const char* kBoxingGlove = "GameMatchTool_BoxingGlove";
    static constexpr const char* kAnvil = "GameMatchTool_Anvil";
    static constexpr const char* kDice = "GameMatchTool_Dice";

    // Canvas units of one button and the gap between two in the bar.
    static constexpr engine::Vec2 kButtonSize{200, 200};
    static constexpr float kButtonGap = 40;
    // The booster panels draw over the match's own interface and under its dialogs.
    static constexpr int kToolSortingOrder = 60;
    // How long the panel takes to come and to go.
    static constexpr float kShowSeconds = 0.25f;

    struct ToolButtons {
        engine::Ref<MatchToolButton> hammer, boxingGlove, anvil, dice;
    };

    // Registers the five tool templates.
    static void Register(engine::TemplateRegistry& templates);
    // The four booster buttons in a centred row on `bar` (a UI object), hammer first.
    static ToolButtons BuildButtonBar(engine::GameObject& bar);
    // Where a booster's button stands in the bar: from the row's centre, hammer leftmost.
    static engine::Vec2 ButtonPosition(GameMatch::ToolType type);
    // One booster button of the given tool type (2 to 5) at `position` in `parent`.
    static MatchToolButton& BuildButton(engine::GameObject& parent, GameMatch::ToolType type, engine::Vec2 position);
    // The scene's tool list: the block picker first (the default tool), then the four boosters
    // with their bar buttons.
    static std::vector<GameMatch::ToolInfo> ToolsInfo(const ToolButtons& buttons);
};

}  // namespace Quorvel
