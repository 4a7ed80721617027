#include "game/scenes/MatchScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardSetup.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchBackdrop.h"
#include "game/home/HomeDialogTemplates.h"
#include "game/home/NotEnoughCoinWindow.h"
#include "game/home/shop/ShopTemplates.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/match/editor/EditorOverlayBuilder.h"
#include "game/match/display/BoardTopClip.h"
#include "game/match/display/MatchDisplayBuilder.h"
#include "game/match/effects/MatchEffects.h"
#include "game/match/tools/MatchToolTemplates.h"
#include "game/match/tutorial/MatchTutorialBuilder.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

namespace {

// Over the display and the tool panels, under the dialogs: while it shows, no tool gets the pointer.
constexpr int kLockScreenSortingOrder = 90;
// Far below every piece.
constexpr int kBackgroundSortingOrder = -1000;

engine::GameObject* FindRoot(const engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* go : scene.GetRootGameObjects())
        if (go->name() == name) return go;
    return nullptr;
}

}  // namespace

std::vector<std::string> ReadShippedLevels() {
    std::vector<std::string> texts;
    for (int n = 1;; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "levels/level_%03d.json", n);
        engine::AssetReadResult read = engine::AssetFolder::ReadText(path);
        if (!read.ok) break;
        texts.push_back(std::move(read.text));
    }
    return texts;
}

void BuildMatchScene(engine::Scene& scene) {
    if (!ResourceManager::Instance()) scene.CreateObject("Resource Manager").AddComponent<ResourceManager>();

    std::vector<WindowManager::WindowHash> dialogs = MatchDialogTemplates::MatchRegistry();
    for (const WindowManager::WindowHash& entry : HomeDialogTemplates::MatchRegistry()) dialogs.push_back(entry);
    dialogs.push_back({NotEnoughCoinWindow::kShopWindow, ShopTemplates::kShopDialog});
    GameSceneLoader& loader = SceneUi::BuildPlayScene(scene, "MatchScene", std::move(dialogs));
    engine::GameObject* cameraObject = FindRoot(scene, "Main Camera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;

    // The backdrop travels with the camera, behind the board.
    engine::GameObject& background = cameraObject ? cameraObject->CreateChild("Background") : scene.CreateObject("Background");
    background.transform().setLocalPosition({0, 0, 10});
    auto& backdrop = background.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("white"), kBackgroundSortingOrder);
    auto& fit = background.AddComponent<MatchBackdrop>();
    fit.camera = camera;
    fit.sprite = &backdrop;

    engine::GameObject& boardObject = scene.CreateObject("ItemGrid");
    ItemGrid& grid = BoardSetup::Build(boardObject, GameConfig::LoadAsset());
    grid.levels = ReadShippedLevels();
    boardObject.AddComponent<BoardTopClip>().itemGrid = &grid;

    MatchDisplay display = MatchDisplay::Build(scene, &grid);
    MatchToolTemplates::ToolButtons buttons;
    if (engine::GameObject* row = display.toolButtons.get()) buttons = MatchToolTemplates::BuildButtonBar(*row);

    // A level's tutorial dims the match and points at what to tap.
    GoalItemContainer* goals = display.goalItemContainer.get();
    MatchTutorialBuilder::Build(scene, &grid, buttons, goals ? &goals->gameObject() : nullptr);

    // Shown while the match waits for the board (out of moves, the end of the level).
    engine::GameObject& lockObject = scene.CreateObject("LockScreen");
    SceneUi::MakeCanvas(lockObject, kLockScreenSortingOrder);
    auto& blocker = SceneUi::FullScreenChild(lockObject, "Blocker").AddComponent<engine::HitArea>();
    lockObject.SetActive(false);

    // The mascot beside the board and the cover that closes a won level.
    MatchEffects effects;
    if (engine::GameObject* canvas = display.root.get()) effects = MatchEffects::Build(scene, *canvas);

    engine::GameObject& matchObject = scene.CreateObject("GameMatch");
    auto& match = matchObject.AddComponent<GameMatch>();
    match.itemGrid = &grid;
    match.camera = camera;
    // The boosters' animations start from the camera's view: the hammer above the board's top
    // right, the glove from beyond the left edge of the widest view a board can ask for.
    if (cameraObject) {
        engine::GameObject& hammerStart = cameraObject->CreateChild("HammerAnimationStart");
        hammerStart.transform().setLocalPosition({3, 6, 0});
        match.hammerAnimationStartTransform = &hammerStart;
        engine::GameObject& leftAnchor = cameraObject->CreateChild("LeftAnchor");
        leftAnchor.transform().setLocalPosition({-12, 0, 0});
        match.leftAnchorTransform = &leftAnchor;
    }
    // The board stands midway between the top bar and the taller-or-shorter bottom bar.
    match.boardViewShift = (MatchDisplay::kTopBarHeight - MatchDisplay::kBottomBarHeight) / engine::Canvas::kReferenceHeight;
    match.boardViewBand = 1.0f - (MatchDisplay::kTopBarHeight + MatchDisplay::kBottomBarHeight) / engine::Canvas::kReferenceHeight;
    match.moveDisplayer = display.moveDisplayer;
    match.starProgressBar = display.starProgressBar;
    match.scoreDisplayer = display.scoreDisplayer;
    match.topBar = display.topBar;
    match.bottomBar = display.bottomBar;
    if (engine::GameObject* canvas = display.root.get()) match.canvasTransform = canvas;
    match.ToolsInfo = MatchToolTemplates::ToolsInfo(buttons);
    // The level editor's overlay and tool stay hidden and unused unless the match is in edit mode.
    match.ToolsInfo.push_back({GameMatch::ToolType::Editor, EditorOverlayBuilder::kTool, {}});
    EditorOverlayBuilder::Build(scene, match, grid.itemFactory.get());
    match.bgImage = &backdrop;
    // The plain backdrop stands in for the arena picture, dimmed while a booster tool is out.
    match.activeBGColor = SceneUi::kBackdrop;
    match.deactiveBGColor = SceneUi::kBackdrop * engine::Color{0.5f, 0.5f, 0.5f, 1};
    backdrop.color = match.activeBGColor;
    match.lockScreenObject = &lockObject;
    // A tap on the lock screen once the victory's banner phase is over opens the result at once.
    blocker.onClick.Connect(&match, [ref = engine::Ref<GameMatch>(&match)](const engine::PointerEventData&) {
        if (GameMatch* m = ref.get()) m->OnLockScreenClicked();
    });
    match.firefly = effects.firefly;
    match.finishGameEffect = effects.finishGameEffect;
    match.logoAnimationPrefab = MatchEffects::kLogoAnimation;
    match.moveSparkleEffectPrefab = MatchEffects::kMoveSparkleEffect;
    match.gameSceneLoader = &loader;
}

}  // namespace Quorvel
