#pragma once
// The match scene's controller. It picks the level file for the player's current level, takes a
// heart and parks the crowns when the scene starts, has the board load the level, drops the
// pre-level boosters, feeds the pointer to the active tool every frame, turns the back key into
// the quit question, counts moves and opens the out-of-moves dialog, adds up the score behind the
// star bar, switches tools and tints the background, and listens to the board's events.
//
// A single object: an absent instance means that no match runs. Every task of the controller is
// bound to it, so a task whose controller is gone is destroyed at its next wait, never resumed.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Task.h"
#include "engine/tween/TweenHandle.h"
#include "game/board/ItemType.h"
#include "game/shell/ResourceType.h"
#include "game/shell/SingletonBehavior.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Quorvel {

class FinishGameEffect;
class Firefly;
class GameMatchTool;
class GameSceneLoader;
class Item;
class ItemGrid;
class MatchBottomBar;
class MatchToolButton;
class MatchTopBar;
class MoveDisplayer;
class ScoreDisplayer;
class StarProgressBar;

class GameMatch : public SingletonBehavior<GameMatch> {
public:
    enum class ToolType : int { Editor = -1, None = 0, BlockPicker = 1, Hammer = 2, BoxingGlove = 3, Anvil = 4, Dice = 5 };
    // The wallet resource a booster tool uses up: its type plus 68.
    static constexpr int kToolResourceOffset = 68;
    static ResourceType ResourceOf(ToolType type) { return static_cast<ResourceType>(static_cast<int>(type) + kToolResourceOffset); }
    static bool IsBoosterTool(ToolType type) { return static_cast<int>(type) >= 2; }

    // One row of the scene's tool list.
    struct ToolInfo {
        ToolType type = ToolType::None;
        std::string tool;                  // template instantiated when the tool is activated
        engine::Ref<MatchToolButton> Button;  // the bottom-bar button showing the tool's count; may be absent
    };

    struct MatchResult {
        int starCount = 3;
        int point = 0;
        int missleCreatedCount = 0;
        int bombCreatedCount = 0;
        int discoBallCreatedCount = 0;
    };

    // ---- scene references and settings ----
    engine::Ref<ItemGrid> itemGrid;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> canvasTransform;  // the match canvas's root
    engine::Ref<MoveDisplayer> moveDisplayer;
    // Objects whose world positions place the boosters' animations: the boxing glove starts at
    // the first one's x, the hammer at the second one.
    engine::Ref<engine::GameObject> leftAnchorTransform;
    engine::Ref<engine::GameObject> hammerAnimationStartTransform;
    engine::Ref<StarProgressBar> starProgressBar;
    engine::Ref<ScoreDisplayer> scoreDisplayer;  // the score in digits; may be absent
    // The end-of-level effects: the cover, the banner and sparkle templates, the mascot. Each may
    // be absent; without a mascot the victory has no exit to wait for.
    engine::Ref<FinishGameEffect> finishGameEffect;
    std::string logoAnimationPrefab;
    engine::Ref<Firefly> firefly;
    std::string moveSparkleEffectPrefab;
    float max_projectionSize = 7.3f;
    float boardSideMargin = 0.85f;
    // Where the board's middle row sits below the view's centre, in view half-heights, so that it
    // stands between bars of unequal height. Unset, the camera keeps its own height.
    std::optional<float> boardViewShift;
    // The share of the view's height the bars leave free for the board: a tall board is framed so
    // that its rows stand in that band, never under the bars, where taps reach the bars instead.
    float boardViewBand = 1.0f;
    std::vector<ToolInfo> ToolsInfo;  // element 0 is the default tool
    std::map<ToolType, ToolInfo> Tools;
    ToolType currentToolType = ToolType::None;
    engine::Ref<GameMatchTool> currentTool;
    engine::TweenHandle bgImageTween;
    float bgTweenDuration = 1;
    engine::Ref<engine::SpriteRenderer> bgImage;  // the background behind the board
    engine::Color activeBGColor{1, 1, 1, 1};
    engine::Color deactiveBGColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<MatchTopBar> topBar;
    engine::Ref<MatchBottomBar> bottomBar;
    // Full-screen interface object: while it shows, the pointer counts as over the interface.
    engine::Ref<engine::GameObject> lockScreenObject;
    engine::Ref<GameSceneLoader> gameSceneLoader;
    engine::Ref<engine::GameObject> Editor;
    bool isEditMode = false;

    // ---- process-wide state ----
    // Pieces to drop on random colour blocks (8/9 rocket, 10 bomb, 9998 a random disco ball). The
    // start, try-again and out-of-moves dialogs replace it; the match never clears it.
    static inline std::optional<std::vector<ItemType>> boosters;
    static MatchResult lastMatchResult;
    static inline int lastCrown = 0;
    // Whether this match's start took a heart: the win gives back exactly that one.
    static inline bool heartTaken = false;
    // Parsed level files, element n - 1 holding level n; filled once per process. A text that is
    // not a JSON object is kept as an empty object so that the numbers stay aligned.
    static inline std::vector<engine::codec::Json> LevelsInfo;

    // ---- properties ----
    int Score() const { return _score; }
    void Score(int value);
    int Moves() const { return _moves; }
    void Moves(int value);
    bool isStarted() const { return _isStarted; }
    bool isEnded() const { return _isEnded; }
    // A number of its own per controller, so a dialog can tell a later match from the one that
    // opened it.
    uint64_t matchSerial() const { return serial_; }

    // ---- operations ----
    engine::Task<void> LoadLevel();
    engine::Task<void> LoadBoosters();
    void PositionCamera();

    void ActiveTool(ToolType type);
    void ActiveHammer() { ActiveTool(ToolType::Hammer); }
    void ActiveBoxingGlove() { ActiveTool(ToolType::BoxingGlove); }
    void ActiveAnvil() { ActiveTool(ToolType::Anvil); }
    void ActiveDice() { ActiveTool(ToolType::Dice); }
    void ActiveBlockPicker() { ActiveTool(ToolType::BlockPicker); }
    void ActiveEditor() { ActiveTool(ToolType::Editor); }
    void DeactiveTool(ToolType type);
    void DeactiveHammer() { DeactiveTool(ToolType::Hammer); }
    void DeactiveBoxingGlove() { DeactiveTool(ToolType::BoxingGlove); }
    void DeactiveAnvil() { DeactiveTool(ToolType::Anvil); }
    void DeactiveDice() { DeactiveTool(ToolType::Dice); }
    void DeactiveBlockPicker() { DeactiveTool(ToolType::BlockPicker); }
    void DeactiveEditor() { DeactiveTool(ToolType::Editor); }
    void DeactiveCurrentTool(bool enableDefault);
    void EnableDefaultTool();
    ToolType GetActiveToolType() const { return currentToolType; }
    void RefreshBGColor();

    void IncreaseMovesCount(int count);
    void IncreaseMoves() { IncreaseMovesCount(1); }
    // Lowers the moves after a played tap; with none left and goals open, waits for the board to
    // settle and opens "OutOfMovesWindow".
    engine::Task<void> DecreaseMoves();

    // Ends the level once; true when this call ended it. A win runs the victory sequence and opens
    // "MatchVictoryWindow"; after a loss the caller opens the try-again dialog.
    bool EndGame();
    // Sets off, one at a time and in random order, the pieces of `items` that are not colour
    // blocks; a piece that goes off by itself or leaves the board meanwhile is not set off.
    engine::Task<void> ExplodeNoneBlockItems(std::vector<engine::Ref<Item>> items);
    // Reports the match to the challenges and opens "MatchVictoryWindow", once.
    void ShowMatchResultWindow();
    // The lock screen's tap: once the banner phase of a victory is over, the result opens at once.
    void OnLockScreenClicked();
    // The quit question's Quit: ends the level and offers the try-again dialog, unless the level
    // had already ended.
    void QuitMatch();
    // Back key: closes the top dialog, or asks whether to quit.
    void TryToQuitMatch();
    // Opens a dialog of the scene's registry; null when the registry lacks it.
    engine::GameObject* OpenWindow(const std::string& name);

    void ShowLockScreen(bool show);

    // ---- rules, for the dialogs and tests ----
    // The file index for a level among `count` files: level - 1 up to 600 (the last file when
    // there are fewer), a random one of the first 601 above; none without files.
    static std::optional<size_t> ChooseLevelIndex(int level, size_t count);
    // Whether unlimited hearts last at `nowMs` (expiry at or after now). An unreadable expiry is
    // logged and reads as none.
    static bool HasUnlimitedHearts(int64_t nowMs);
    // The score a removed collectable piece adds.
    static int PieceScore(const Item& item);

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnResourceValueChanged(ResourceType type, int32_t value);
    void onItemCreated(ItemType type);
    void onItemRemoved(Item* item);
    void onGoalItemCollected(ItemType type);
    void onNoPossibleMove();
    engine::Task<void> RunVictory();
    engine::Task<void> TurnMovesIntoRockets();
    engine::Task<void> WaitBoardUnlocked();
    engine::Task<void> SettleBoard();
    bool IsTutorialActive() const;
    void ShowBars(bool show);

    int _score = 0;
    int _moves = 0;
    bool _isStarted = false;
    bool _isEnded = false;
    bool _isEndLogoAnimationPlayed = false;
    bool _isMatchResultWindowShown = false;
    engine::Ref<engine::GameObject> logoAnimation_;
    uint64_t serial_ = 0;
    static inline uint64_t nextSerial_ = 0;
};

}  // namespace Quorvel
