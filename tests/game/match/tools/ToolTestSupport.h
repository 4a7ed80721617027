#pragma once
// The tools' test world: the board harness plus what the match scene adds around its tools: a
// 540 x 960 screen, the event system, a main camera, the save store and the wallet, the tool
// templates, a canvas with the tool bar at its foot, and a match controller over the board with
// the scene's tool list. Taps go through the input queue as a player's would; a scripted
// tutorial stands in for the level tutorial through its hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../board/BoardTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "game/match/tools/GameMatchTool.h"
#include "game/match/tools/MatchToolButton.h"
#include "game/match/tools/MatchToolTemplates.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel::testing {

// A tutorial of `steps` steps; `acceptCell` (x, y) is the first listed cell of a ClickOnItems
// step, or every piece when unset; `clickOnItems` false is a step of another kind.
struct ScriptedTutorial {
    int steps = 0;
    int current = 0;
    bool clickOnItems = true;
    bool anyCell = true;
    int cellX = 0, cellY = 0;
    std::vector<int> acceptedTools;

    bool Active() const { return current < steps; }
    void Install() {
        MatchTutorialHooks::IsTutorialActive = [this] { return Active(); };
        MatchTutorialHooks::IsClickOnItemAcceptable = [this](Item& item) {
            if (!Active() || !clickOnItems) return false;
            return anyCell || (item.x == cellX && item.y == cellY);
        };
        MatchTutorialHooks::IsClickOnToolAcceptable = [this](int type) {
            return std::find(acceptedTools.begin(), acceptedTools.end(), type) != acceptedTools.end();
        };
        MatchTutorialHooks::NextStep = [this] { ++current; };
    }
};

inline void ClearTutorialHooks() {
    MatchTutorialHooks::IsTutorialActive = nullptr;
    MatchTutorialHooks::IsClickOnItemAcceptable = nullptr;
    MatchTutorialHooks::IsClickOnToolAcceptable = nullptr;
    MatchTutorialHooks::NextStep = nullptr;
    MatchTutorialHooks::LoadInfo = nullptr;
}

// Public, so that tables of cases can arrange the world through it.
class ToolTest : public BoardTest {
public:
    using BoardTest::At;
    using BoardTest::Count;
    using BoardTest::Frame;
    using BoardTest::grid;
    using BoardTest::Settle;
    using BoardTest::Step;
    using ToolType = GameMatch::ToolType;

    // Row 0: blue blue red yellow; row 1: green red yellow green. The blues at (0,0) and (1,0)
    // are the only group; every other block stands alone. A purple goal keeps the level open.
    static std::string PairLevel() { return LevelText(4, 2, {2, 4, 2, 3, 3, 5, 5, 4}, R"("goals":[{"type":6,"count":99}])"); }

    ToolTest() {
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 960);
        PlayerPrefsHelper::ResetInMemoryStore();
        ClearTutorialHooks();
        GameMatch::LevelsInfo.clear();
        GameMatch::boosters.reset();

        events = &world->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        events->setDragThreshold(10000);  // taps here never turn into drags
        engine::GameObject& cam = world->CreateObject("Main Camera");
        cam.setTag(engine::Camera::kMainTag);
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();

        world->CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        wallet = &world->CreateObject("Resource Manager").AddComponent<ResourceManager>();
        wallet->SetResourceValue(ResourceType::CurrentLevel, 20);
        for (ResourceType t : {ResourceType::Hammer, ResourceType::BoxingGlove, ResourceType::Anvil, ResourceType::Dice})
            wallet->SetResourceValue(t, 2);

        MatchToolTemplates::Register(world->templates());
        engine::GameObject& canvasRoot = world->CreateObject("MatchCanvas");
        canvasRoot.AddComponent<engine::RectTransform>();
        canvasRoot.AddComponent<engine::Canvas>();
        bar = &engine::CreateUiObject(canvasRoot, "BottomBar");
        auto* barRect = bar->GetComponent<engine::RectTransform>();
        barRect->setAnchors({0.5f, 0}, {0.5f, 0});
        // Where the match's bottom bar holds its tool row.
        barRect->setSizeDelta({1020, 220});
        barRect->setAnchoredPosition({0, 125});
    }
    ~ToolTest() override {
        world.reset();
        ClearTutorialHooks();
        GameMatch::LevelsInfo.clear();
        GameMatch::boosters.reset();
        engine::Input::Reset();
        engine::Screen::Reset();
        PlayerPrefsHelper::ResetInMemoryStore();
    }

    // Builds the tool bar and the match over the board, and runs the frames that load the level
    // and start the block picker.
    void StartMatch(const std::string& levelText = PairLevel()) {
        buttons = MatchToolTemplates::BuildButtonBar(*bar);
        auto json = engine::codec::ParseJson(levelText);
        ASSERT_TRUE(json.has_value());
        GameMatch::LevelsInfo = {*json};
        match = &world->CreateObject("GameMatch").AddComponent<GameMatch>();
        match->itemGrid = grid;
        match->camera = camera;
        match->ToolsInfo = MatchToolTemplates::ToolsInfo(buttons);
        Frame();  // the match starts: the level loads and the picker is made
        Frame();  // the picker's first frame
    }

    GameMatchTool* tool() const { return match->currentTool.get(); }
    ToolType toolType() const { return match->currentToolType; }
    int Stock(ResourceType type) const { return wallet->GetResourceValue(type); }

    engine::Vec2 CellOnScreen(int x, int y) const {
        const engine::Vec3 world = grid->transform().TransformPoint({static_cast<float>(x), static_cast<float>(y), 0});
        return camera->WorldToScreenPoint(world);
    }
    void PressAt(engine::Vec2 p) {
        engine::Input::QueuePointerDown(p);
        Frame();
    }
    void ReleaseAt(engine::Vec2 p) {
        engine::Input::QueuePointerUp(p);
        Frame();
    }
    void PressCell(int x, int y) { PressAt(CellOnScreen(x, y)); }
    void ReleaseCell(int x, int y) { ReleaseAt(CellOnScreen(x, y)); }
    void TapCell(int x, int y) {
        PressCell(x, y);
        ReleaseCell(x, y);
    }
    // The screen pixel at the centre of a UI element.
    static engine::Vec2 CentreOf(engine::GameObject& go) {
        auto* rt = go.GetComponent<engine::RectTransform>();
        if (engine::Canvas* root = rt->rootCanvas()) root->UpdateLayout();
        engine::Rect r = rt->ScreenBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Click(engine::GameObject& go) {
        const engine::Vec2 at = CentreOf(go);
        PressAt(at);
        ReleaseAt(at);
    }
    void Click(const engine::Ref<MatchToolButton>& button) { Click(button->gameObject()); }
    // Activates a booster through its bar button and lets its tool reach its first frame.
    void Activate(const engine::Ref<MatchToolButton>& button) {
        Click(button);
        Frame();
    }

    engine::EventSystem* events = nullptr;
    engine::Camera* camera = nullptr;
    ResourceManager* wallet = nullptr;
    engine::GameObject* bar = nullptr;
    MatchToolTemplates::ToolButtons buttons;
    GameMatch* match = nullptr;
};

}  // namespace Quorvel::testing
