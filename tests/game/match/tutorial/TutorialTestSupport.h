#pragma once
// The tutorial's test world: the tools' world with the match's tutorial overlay built over the
// tool bar and a goal panel, and level texts that carry a tutorial record. Taps go through the
// input queue and the event system, so the dim, its holes and the click area decide as they do
// for a player.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/DimOverlay.h"
#include "game/match/tutorial/MatchTutorial.h"
#include "game/match/tutorial/MatchTutorialBuilder.h"
#include "game/match/tutorial/MatchTutorialMasks.h"
#include "game/shell/Game_Config.h"
#include "../tools/ToolTestSupport.h"

namespace Quorvel::testing {

class TutorialTest : public ToolTest {
public:
    // The pair level (blues at (0,0) and (1,0)) with a tutorial record.
    static std::string PairLevelWith(const std::string& tutorial) {
        return LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}],"tutorial":)" + tutorial);
    }
    static std::string Tutorial(int id, const std::string& steps) {
        return R"({"id":)" + std::to_string(id) + R"(,"steps":[)" + steps + "]}";
    }
    static constexpr const char* kTapPair =
        R"({"type":7,"description":"Tap the pair","windowPosition":{"x":0.5,"y":0.3},"items":[{"x":0,"y":0},{"x":1,"y":0}],"showHand":true,"handPosition":{"x":0,"y":0}})";
    static constexpr const char* kShowGoal = R"({"type":2,"description":"The goal","windowPosition":{"x":0.5,"y":0.6}})";

    // The overlay, then the match on `levelText`, as the match scene builds them.
    void Begin(const std::string& levelText) {
        buttons = MatchToolTemplates::BuildButtonBar(*bar);
        goalPanel = &engine::CreateUiObject(*bar, "Goals");
        auto* rt = goalPanel->GetComponent<engine::RectTransform>();
        rt->setSizeDelta({300, 120});
        rt->setAnchoredPosition({0, 1400});
        tutorial = &MatchTutorialBuilder::Build(*world->scenes().GetSceneByName("Board"), grid, buttons, goalPanel);
        masks = tutorial->tutorialMasks.get();
        auto json = engine::codec::ParseJson(levelText);
        ASSERT_TRUE(json.has_value());
        GameMatch::LevelsInfo = {*json};
        match = &world->CreateObject("GameMatch").AddComponent<GameMatch>();
        match->itemGrid = grid;
        match->camera = camera;
        match->ToolsInfo = MatchToolTemplates::ToolsInfo(buttons);
        Frame();
        Frame();
    }

    bool Active() const { return tutorial && tutorial->IsTutorialActive(); }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
    bool DimShown() const { return masks->background && masks->background->gameObject().activeInHierarchy(); }
    float DimAlpha() const { return masks->background->color.a; }
    std::optional<int> SavedId() const {
        if (!PlayerPrefsHelper::HasKey(Game_Config::LastSeenTutorialKey)) return std::nullopt;
        return PlayerPrefsHelper::GetInt(Game_Config::LastSeenTutorialKey);
    }
    // A tap on the middle of the screen, where the click area (or the dim) lies over the board.
    void TapScreen() {
        const engine::Vec2 at{270, 200};
        PressAt(at);
        ReleaseAt(at);
    }

    engine::GameObject* goalPanel = nullptr;
    MatchTutorial* tutorial = nullptr;
    MatchTutorialMasks* masks = nullptr;
};

}  // namespace Quorvel::testing
