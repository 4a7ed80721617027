/*
 * Runs one match from loading its level to the dialogs that end it. Awake parses the level files,
 * and Start connects the board and wallet events, takes the heart and crowns, and launches
 * LoadLevel, which fills the board, places boosters and only then marks the match as started. From
 * there Update hands pointer input to the current tool, while board events drive the score and the
 * end of the match. Code that resumes after a wait checks the board and _isEnded again, since the
 * match may have finished meanwhile.
 */
#include "game/match/GameMatch.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Input.h"
#include "game/board/BoardHooks.h"
#include "game/board/BoardRandom.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/board/ItemRendererOrderManager.h"
#include "game/board/pieces/Item_SimpleBlock.h"
#include "game/match/MatchHooks.h"
#include "game/match/dialogs/BuyHelpWindow.h"
#include "game/match/display/MatchBar.h"
#include "game/match/display/MoveDisplayer.h"
#include "game/match/display/ScoreDisplayer.h"
#include "game/match/display/StarProgressBar.h"
#include "game/match/effects/Firefly.h"
#include "game/match/tools/GameMatchTool.h"
#include "game/match/tools/MatchToolButton.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

constexpr float kSoundInterval = 0.05f;
constexpr int kLastFixedLevel = 600;      // levels above replay one of the first 601 files
constexpr double kPendingWorkLimit = 10;  // seconds the out-of-moves check waits for busy pieces

void PlaySound(const char* key) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(key, kSoundInterval);
}

void StopMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
}

// Level numbers start at 1: a missing wallet or a stored value below 2 gives level 1.
int CurrentLevel() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int level = wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0;
    return level < 2 ? 1 : level;
}

// Covers twelve consecutive enum values starting at RocketDiscoBall_Blue, so these types must stay
// together in ItemType; a value inserted among them would shift the range.
bool IsCombo(ItemType type) {
    const int t = ToInt(type);
    return t >= ToInt(ItemType::RocketDiscoBall_Blue) && t <= ToInt(ItemType::RocketDiscoBall_Blue) + 11;
}

}  // namespace

GameMatch::MatchResult GameMatch::lastMatchResult;

// ---------------------------------------------------------------- rules

std::optional<size_t> GameMatch::ChooseLevelIndex(int level, size_t count) {
    // No level files means no index, which LoadLevel logs before it gives up.
    if (count == 0) return std::nullopt;
    // Levels are 1-based and indexes 0-based: level 1 gives 0, level 0 is raised to 1 and also
    // gives 0, and level 80 with only 50 files gives 49, the last one.
    if (level <= kLastFixedLevel) return std::min(static_cast<size_t>(std::max(level, 1)), count) - 1;
    // Level 650 with 700 files draws from a pool of 601, with 50 files from a pool of 50. The draw
    // is made on each call, so replaying such a level can bring a different board.
    const int pool = static_cast<int>(std::min<size_t>(kLastFixedLevel + 1, count));
    return static_cast<size_t>(BoardRandom::Range(0, pool));
}

bool GameMatch::HasUnlimitedHearts(int64_t nowMs) {
    const std::string& key = Game_Config::InfiniteHeartExpireTimeKey;
    if (!PlayerPrefsHelper::HasKey(key)) return false;
    const std::string text = PlayerPrefsHelper::GetString(key);
    int64_t expiry = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expiry);
    // The whole text must be one integer: an empty string, trailing characters or a number too
    // large for 64 bits counts as no unlimited hearts, and the match then costs a heart as usual.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("Unlimited hearts expiry is not a number: \"" + text + "\"");
        return false;
    }
    // The expiry is in milliseconds, like nowMs, and the moment of expiry itself still counts as
    // unlimited.
    return expiry >= nowMs;
}

int GameMatch::PieceScore(const Item& item) {
    // Simple blocks are recognised by class before the type is looked at, so they score 10
    // whatever itemType they hold.
    if (dynamic_cast<const Item_SimpleBlock*>(&item)) return 10;
    const int t = ToInt(item.itemType);
    switch (item.itemType) {
        case ItemType::HorizontalRocket:
        case ItemType::VerticalRocket: return 250;
        case ItemType::Bomb:
        case ItemType::PickableOnGround_Bear:
        case ItemType::PickableOnGround_BigBear:
        case ItemType::IronBox:
        case ItemType::Ball:
        case ItemType::Honey:
        case ItemType::BowlingItem:
        case ItemType::BowlingBall: return 500;
        case ItemType::DoubleRocket:
        case ItemType::DoubleBomb:
        case ItemType::RocketBomb: return 1000;
        case ItemType::DoubleDiscoBall: return 10000;
        default: break;
    }
    // The bubble, balloons and boxes (33-48) and the pickables from the carrot to the serial lamp
    // (50-62); the magician's hat (49) between them scores nothing.
    if ((t >= 33 && t <= 48) || (t >= 50 && t <= 62)) return 500;
    // Types without a score give 0, which leaves the total as it was, so Score() returns early and
    // the displays are not touched.
    return 0;
}

// ---------------------------------------------------------------- properties

void GameMatch::Score(int value) {
    // An unchanged value stops here, so the displays hear of real changes only. In edit mode the
    // score is still stored but not shown.
    if (value == _score) return;
    _score = value;
    if (isEditMode) return;
    if (StarProgressBar* bar = starProgressBar.get()) bar->Point(value);
    if (ScoreDisplayer* digits = scoreDisplayer.get()) digits->Score(value);
}

void GameMatch::Moves(int value) {
    // The value is stored as given, below zero too; DecreaseMoves does its own clamping before it
    // calls this.
    if (value == _moves) return;
    _moves = value;
    if (MoveDisplayer* label = moveDisplayer.get()) label->Moves(value);
}

// ---------------------------------------------------------------- lifecycle

void GameMatch::Awake() {
    InitSignleton(this);
    serial_ = ++nextSerial_;
    // The hook captures nothing and looks the controller up at each call, so it answers false when
    // no match is registered.
    BoardHooks::IsMatchStarted = [] {
        const GameMatch* match = Instance();
        return match && match->isStarted();
    };
    // The list is shared by all matches of the process, so the files are parsed once, by the first
    // controller that finds it empty and has a board.
    if (LevelsInfo.empty() && itemGrid) {
        int number = 0;
        for (const std::string& text : itemGrid->levels) {
            ++number;
            std::string error;
            std::optional<engine::codec::Json> parsed = engine::codec::ParseJson(text, &error);
            if (!parsed || !parsed->is_object()) {
                engine::Log::Error("Level " + std::to_string(number) + " is not a JSON object" +
                                   (error.empty() ? std::string() : ": " + error));
                // A broken file still takes its place as an empty object. Dropping it would move
                // every later level down by one, because ChooseLevelIndex relies on file n being
                // at index n - 1.
                parsed = engine::codec::Json::object();
            }
            LevelsInfo.push_back(std::move(*parsed));
        }
    }
}

void GameMatch::Start() {
    if (ResourceManager* wallet = ResourceManager::Instance()) {
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t value) {
            OnResourceValueChanged(type, value);
        });
    }
    // Connected before LoadLevel, so the events the board raises while it is being filled already
    // reach the handlers; onItemCreated sorts out those that come before the start.
    if (ItemGrid* grid = itemGrid.get()) {
        grid->onItemCreated.Connect(this, [this](ItemType type) { onItemCreated(type); });
        grid->onItemRemoved.Connect(this, [this](Item* item) { onItemRemoved(item); });
        grid->onGoalItemCollected.Connect(this, [this](ItemType type) { onGoalItemCollected(type); });
        grid->onNoPossibleMove.Connect(this, [this] { onNoPossibleMove(); });
    }

    // heartTaken is true only if a heart really left the wallet: it stays false with unlimited
    // hearts, without a wallet, or when the wallet reports that nothing was taken.
    heartTaken = false;
    if (ResourceManager* wallet = ResourceManager::Instance()) {
        if (!HasUnlimitedHearts(SharedFunc::GetCurrentUnixTimestampMillis()))
            heartTaken = wallet->DecResourceValue(ResourceType::Heart, 1);
        // The crowns leave the wallet before play begins, so the amount has to be read first;
        // lastCrown keeps it, with a negative value counted as 0.
        lastCrown = std::max(0, wallet->GetResourceValue(ResourceType::Crown));
        wallet->SetResourceValue(ResourceType::Crown, 0);
    }

    if (engine::SpriteRenderer* background = bgImage.get(); background && MatchHooks::GetArenaSprite) {
        if (const engine::Sprite* arena = MatchHooks::GetArenaSprite()) background->sprite = arena;
    }

    // The task is not awaited: Start goes on to the save without waiting for the boosters to land.
    LoadLevel();
    PlayerPrefsHelper::ForceSave();
}

// A controller that is no longer the registered one leaves the hook alone, since it may belong to
// another match by then.
void GameMatch::OnDestroy() {
    // The board reads "no match" once the controller is gone, also before a later match registers.
    if (IsRegisteredInstance()) BoardHooks::IsMatchStarted = nullptr;
}

// ---------------------------------------------------------------- level load

engine::Task<void> GameMatch::LoadLevel() {
    // The result is static and would otherwise carry the previous match's counts into this one.
    lastMatchResult = MatchResult{};
    const int level = CurrentLevel();
    // Tools must be filled before EnableDefaultTool, because ActiveTool looks the tool up there.
    // If ToolsInfo lists a type twice, the later entry wins.
    if (!ToolsInfo.empty()) {
        Tools.clear();
        for (const ToolInfo& info : ToolsInfo) Tools[info.type] = info;
    }
    EnableDefaultTool();

    ItemGrid* grid = itemGrid.get();
    const std::optional<size_t> index = ChooseLevelIndex(level, LevelsInfo.size());
    if (!grid || !index) {
        engine::Log::Error("No level file to play level " + std::to_string(level));
        co_return;
    }
    // Copied: the board keeps reading the record while it loads, and LevelsInfo is process-wide.
    const engine::codec::Json file = LevelsInfo[*index];
    // The override changes only the number handed to the board; the file was already chosen by the
    // player's own level.
    const int number = BoardHooks::GetLevelOverrideFromConfig ? BoardHooks::GetLevelOverrideFromConfig(level) : level;
    const LevelInfo info = grid->LoadLevel(number, file);

    Moves(info.moves);
    if (StarProgressBar* bar = starProgressBar.get()) {
        bar->progressStepsPoints = info.points;
        // Set directly, because Score(0) returns early while the score is already 0 and the bar
        // would not be told.
        bar->Point(0);
        if (isEditMode) bar->ShowEditors();
    }
    PositionCamera();

    if (!isEditMode) co_await LoadBoosters();

    // Set after the boosters are placed, so the pieces they create stay out of the counts in
    // lastMatchResult.
    _isStarted = true;
    if (engine::GameObject* editor = Editor.get()) editor->SetActive(isEditMode);
    // Crowns count only above CrownActiveLevel: with a setting of 10, level 10 drops them and
    // level 11 keeps them.
    if (Game_Config::CrownActiveLevel >= level) lastCrown = 0;
    // A quit during the booster placement has already ended the level: no tutorial over the
    // try-again dialog, and its silence stays.
    if (_isEnded) co_return;
    if (file.contains("tutorial") && MatchTutorialHooks::LoadInfo) MatchTutorialHooks::LoadInfo(file);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic("music_game");
}

// Zooms out until the board and its margin fit in both directions, then centres the view. Each
// condition can only raise the size, so the most demanding one wins and max_projectionSize acts as
// the lower bound.
void GameMatch::PositionCamera() {
    engine::Camera* cam = camera.get();
    const ItemGrid* grid = itemGrid.get();
    if (!cam || !grid) return;
    const float w = static_cast<float>(grid->gridWidth);
    const float h = static_cast<float>(grid->gridHeight);
    engine::Transform& t = cam->transform();
    // The size is half the visible height. A 9 by 9 board with margin 0.5 needs 5; a boardViewBand
    // of 0.8 raises that to 6.25, and an aspect of 0.5 raises it to 10, because half the width is
    // size times aspect.
    float size = std::max(max_projectionSize, boardSideMargin + h * 0.5f);
    if (boardViewBand > 0 && boardViewBand < 1) size = std::max(size, (boardSideMargin + h * 0.5f) / boardViewBand);
    if (const float aspect = cam->aspect(); aspect > 0) size = std::max(size, (boardSideMargin + w * 0.5f) / aspect);
    cam->orthographicSize = size;
    engine::Vec3 position = t.position();
    // Cells are centred on whole coordinates, so 9 columns run from 0 to 8 and their middle is 4,
    // not 4.5. The height stays as the scene set it unless boardViewShift is given, which counts
    // in units of the size: 0.1 at size 10 moves the view by 1.
    position.x = (w - 1) * 0.5f;
    if (boardViewShift) position.y = (h - 1) * 0.5f + *boardViewShift * size;
    t.setPosition(position);
}

// Swaps random blocks for the chosen booster pieces in three stages: wait until no item is locked,
// reserve the blocks, then drop the pieces in one after another. The task ends only when the
// pieces have landed, and LoadLevel holds back the start until then.
engine::Task<void> GameMatch::LoadBoosters() {
    if (!boosters) co_return;
    // Copied, so the list stays the same across the waits below.
    const std::vector<ItemType> list = *boosters;
    co_await engine::Delay(500);
    ItemGrid* grid = itemGrid.get();
    if (!grid) co_return;
    do {
        co_await engine::Delay(100);
        // Read again after each wait, since the board can be destroyed while the task sleeps.
        grid = itemGrid.get();
        if (!grid) co_return;
    } while (std::any_of(grid->gridItems.begin(), grid->gridItems.end(), [](const engine::Ref<Item>& r) {
        const Item* item = r.get();
        return item && item->isLocked();
    }));

    std::vector<engine::Ref<Item>> shuffled = grid->gridItems;
    BoardRandom::Shuffle(shuffled);
    std::vector<engine::Ref<Item>> taken;
    for (const engine::Ref<Item>& ref : shuffled) {
        // A board with too few suitable blocks takes fewer boosters: with three in the list and
        // two blocks found, the first two are placed and the third is left out.
        if (taken.size() >= list.size()) break;
        Item* item = ref.get();
        if (!item || item->IsGone() || item->isSuspended || !item->isBlock()) continue;
        // The blocks are picked and locked before the first piece is placed, because the placing
        // loop pauses after each one and the board could otherwise change under the later picks.
        item->Lock(nullptr);
        taken.push_back(ref);
    }

    // Each placed piece is done once its scale-in has finished; a tween that ended with its piece
    // (the piece left the board meanwhile) counts as finished too, or the wait below never ends.
    struct Landing {
        // Shared with the tween's callback, which must still reach the flag after the Landing has
        // been moved into the vector.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        engine::TweenHandle scale;
        bool Finished() const { return *done || !scale.IsActive(); }
    };
    std::vector<Landing> landings;
    for (size_t i = 0; i < taken.size(); ++i) {
        grid = itemGrid.get();
        if (!grid) co_return;
        Item* old = taken[i].get();
        // Skipped when something else took the block off the board since it was picked.
        if (old && !old->IsGone() && !old->isSuspended) {
            // The position is read and the cells are released before the new piece is created on
            // the same spot. Clearing isCollectable keeps the old block from scoring, since
            // onItemRemoved skips such items.
            const int x = old->x, y = old->y;
            old->ClearManagedCells();
            old->isCollectable = false;
            Item* piece = grid->CreateItem(list[i], static_cast<float>(x), static_cast<float>(y), true);
            if (!piece) {
                engine::Log::Error("Booster piece " + std::to_string(ToInt(list[i])) + " could not be made");
                old->Suspend();
            } else {
                Landing landing;
                auto* order = piece->gameObject().GetComponent<ItemRendererOrderManager>();
                if (order) {
                    order->setOpacity(0);
                    // Lifts the piece over its neighbours while it is still enlarged; the scale
                    // tween's completion takes the same 1000 off again.
                    order->extraValue += 1000;
                }
                engine::Ref<Item> pieceRef(piece);
                engine::Ref<ItemRendererOrderManager> orderRef(order);
                engine::Ref<Item> oldRef = taken[i];
                // The piece shrinks from four times its size to normal in 0.7 seconds and fades in
                // during the first 0.5. The old block stays until the fade ends, so its cell does
                // not look empty; without an order component there is no fade and the block goes
                // at once.
                piece->transform().setLocalScale({4, 4, 4});
                landing.scale = engine::tween::DoScale(piece->transform(), 1, 0.7f)
                                    .SetEase(engine::Ease::InCubic)
                                    .OnComplete([pieceRef, orderRef, done = landing.done] {
                                        if (ItemRendererOrderManager* o = orderRef.get()) o->extraValue -= 1000;
                                        if (Item* p = pieceRef.get()) p->PlayChangeEffect();
                                        *done = true;
                                    });
                if (order) {
                    engine::tween::FromTo<float>([orderRef] { return orderRef ? orderRef->opacity() : 1.f; },
                                                 [orderRef](float a) {
                                                     if (orderRef) orderRef->setOpacity(a);
                                                 },
                                                 0.f, 1.f, 0.5f)
                        .SetTarget(engine::Ref<engine::Object>(order))
                        .OnComplete([oldRef] {
                            if (Item* o = oldRef.get()) o->Suspend();
                        });
                } else {
                    old->Suspend();
                }
                landings.push_back(std::move(landing));
            }
        }
        // Staggers the drops by 200 ms; a skipped pick takes its turn too.
        co_await engine::Delay(200);
    }
    // With nothing placed the check passes at once, so this costs a single 100 ms wait.
    do {
        co_await engine::Delay(100);
    } while (!std::all_of(landings.begin(), landings.end(), [](const Landing& l) { return l.Finished(); }));
}

// ---------------------------------------------------------------- frame

void GameMatch::Update() {
    const bool down = engine::Input::GetPointerDown();
    const bool up = engine::Input::GetPointerUp();
    const bool held = engine::Input::GetPointer();
    if ((down || up || held) && currentTool.IsAlive()) {
        const engine::Vec2 position = engine::Input::pointerPosition();
        engine::EventSystem* events = engine::EventSystem::current();
        // A pointer over the interface belongs to the interface, so a press on a button does not
        // also act on the board beneath it.
        if (!(events && events->IsPointerOverUI(position)))
            currentTool->HandlePointer(down, up, held, engine::Vec3{position.x, position.y, 0});
    }
    if (engine::Input::GetBackKeyDown() && !IsTutorialActive() && !_isEnded) TryToQuitMatch();
}

// With a window open, the back key closes only the topmost one; the quit question comes up once
// none is left.
void GameMatch::TryToQuitMatch() {
    WindowManager* windows = WindowManager::Instance();
    if (windows && windows->isAnyWindowShown()) {
        windows->CloseTopWindow();
        return;
    }
    OpenWindow("QuitMatchQuestionWindow");
}

engine::GameObject* GameMatch::OpenWindow(const std::string& name) {
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return nullptr;
    Window* window = windows->CreateWindow(name);
    return window ? &window->gameObject() : nullptr;
}

void GameMatch::ShowLockScreen(bool show) {
    if (engine::GameObject* lock = lockScreenObject.get()) lock->SetActive(show);
}

bool GameMatch::IsTutorialActive() const { return MatchTutorialHooks::Active(); }

// ---------------------------------------------------------------- tools

void GameMatch::ActiveTool(ToolType type) {
    if (_isEnded) return;
    // A current tool whose object is gone does not count, so the same type can be made anew.
    if (type == currentToolType && currentTool.IsAlive()) return;
    if (type != ToolType::Editor && IsBoosterTool(type) && IsTutorialActive()) {
        // During a tutorial a booster tool needs the tutorial's consent, and without a hook to ask
        // it is refused.
        if (!MatchTutorialHooks::IsClickOnToolAcceptable ||
            !MatchTutorialHooks::IsClickOnToolAcceptable(static_cast<int>(type)))
            return;
    }
    if (IsBoosterTool(type)) {
        const ResourceManager* wallet = ResourceManager::Instance();
        // With none in stock, the request opens the purchase window instead of switching tools.
        if (!wallet || wallet->GetResourceValue(ResourceOf(type)) < 1) {
            BuyHelpWindow::Open(ResourceOf(type));
            return;
        }
    }
    if (auto entry = Tools.find(type); entry != Tools.end()) {
        // Passes false because a new tool follows at once; true would bring in the default tool in
        // between.
        DeactiveCurrentTool(false);
        currentToolType = entry->second.type;
        engine::GameObject* made = world().templates().Instantiate(entry->second.tool, &gameObject());
        GameMatchTool* tool = made ? made->GetComponent<GameMatchTool>() : nullptr;
        if (!tool) engine::Log::Error("Tool template \"" + entry->second.tool + "\" made no tool");
        currentTool = tool;
        if (tool) tool->gameMatch = this;
        if (type != ToolType::Editor && IsTutorialActive() && MatchTutorialHooks::NextStep) MatchTutorialHooks::NextStep();
    }
    // Tool types below 2 keep the bars on screen and the others hide them; RefreshBGColor draws
    // the same line for the backdrop.
    const bool bars = static_cast<int>(type) < 2;
    ShowBars(bars);
    RefreshBGColor();
}

void GameMatch::DeactiveCurrentTool(bool enableDefault) {
    // A tutorial keeps its tool: nothing is closed and no default is brought in while one is
    // active.
    if (IsTutorialActive()) return;
    if (GameMatchTool* tool = currentTool.get(); tool && currentTool.IsAlive()) {
        tool->Close();
        currentTool = nullptr;
        currentToolType = ToolType::None;
    }
    if (enableDefault) EnableDefaultTool();
}

void GameMatch::DeactiveTool(ToolType type) {
    // Acts only if the named tool is still the current one, so a late request from a tool already
    // replaced cannot close its successor.
    if (type == currentToolType && currentTool.IsAlive()) DeactiveCurrentTool(true);
}

void GameMatch::EnableDefaultTool() {
    if (isEditMode) {
        ActiveTool(ToolType::Editor);
        return;
    }
    // The first entry of ToolsInfo is the default, so the order of that list matters. A live tool
    // is left in place.
    if (!currentTool.IsAlive() && !ToolsInfo.empty()) ActiveTool(ToolsInfo.front().type);
}

void GameMatch::ShowBars(bool show) {
    if (MatchTopBar* bar = topBar.get()) bar->Show(show);
    if (MatchBottomBar* bar = bottomBar.get()) bar->Show(show);
}

void GameMatch::RefreshBGColor() {
    // The old fade is stopped first, or two tweens would write the colour at the same time. The
    // new one starts from the colour reached so far, so a quick change of tools causes no jump.
    bgImageTween.Kill();
    engine::SpriteRenderer* image = bgImage.get();
    if (!image) return;
    const engine::Color target = static_cast<int>(currentToolType) > 1 ? deactiveBGColor : activeBGColor;
    engine::Ref<engine::SpriteRenderer> ref(image);
    bgImageTween = engine::tween::To<engine::Color>([ref] { return ref ? ref->color : engine::Color{}; },
                                                    [ref](engine::Color c) {
                                                        if (ref) ref->color = c;
                                                    },
                                                    target, bgTweenDuration)
                       .SetTarget(engine::Ref<engine::Object>(image))
                       // The tween belongs to the backdrop, which may outlive this controller.
                       .OnComplete([self = engine::Ref<GameMatch>(this)] {
                           if (GameMatch* m = self.get()) m->bgImageTween = {};
                       });
}

void GameMatch::OnResourceValueChanged(ResourceType type, int32_t value) {
    const int t = static_cast<int>(type);
    // Resource ids 70 to 73 stand for tools, and subtracting kToolResourceOffset gives the
    // ToolType, so both enums must keep the same order over this stretch.
    if (t < 70 || t > 73) return;
    // A scene without the tool, or a tool without a button, has nothing to show.
    const auto entry = Tools.find(static_cast<ToolType>(t - kToolResourceOffset));
    if (entry == Tools.end()) return;
    if (MatchToolButton* button = entry->second.Button.get()) button->Count(value);
}

// ---------------------------------------------------------------- moves

void GameMatch::IncreaseMovesCount(int count) {
    Moves(Moves() + count);
    if (Firefly* mascot = firefly.get()) mascot->MakeHimHappy();
}

// Takes one move and, when it was the last, lets the board settle before declaring the player out
// of moves, since pieces still in motion may yet complete the goals.
engine::Task<void> GameMatch::DecreaseMoves() {
    Moves(std::max(0, Moves() - 1));
    // Gives false when the board is gone as well, so each check below also stops the task in that
    // case.
    auto goalsOpen = [this] {
        const ItemGrid* grid = itemGrid.get();
        return grid && !grid->AreGoalsCompleted();
    };
    if (Moves() <= 0 && goalsOpen()) {
        if (Firefly* mascot = firefly.get()) mascot->MakeHimSad();
        ShowLockScreen(true);
        // The task is bound to the controller: once it is gone the task ends at its next wait.
        while (itemGrid && !itemGrid->IsBoardUnlocked()) co_await engine::Delay(100);
        co_await engine::Delay(100);
        if (!goalsOpen()) co_return;
        // The wait ends after kPendingWorkLimit even if a piece still reports pending work; one
        // stuck piece would otherwise hold back the dialog for good.
        const double t0 = world().time().time();
        auto pending = [this] {
            const ItemGrid* grid = itemGrid.get();
            return grid && std::any_of(grid->gridItems.begin(), grid->gridItems.end(), [](const engine::Ref<Item>& r) {
                       const Item* item = r.get();
                       return item && item->HasPendingToEndGame();
                   });
        };
        while (pending() && world().time().time() - t0 < kPendingWorkLimit) co_await engine::Delay(100);
        // Asked again because the goals may have been met during the wait; the match is then won,
        // not out of moves.
        if (!goalsOpen()) co_return;
        ShowLockScreen(false);
        // Lost meanwhile (no move left on the board, or quit during the wait): the try-again
        // dialog is up, and moves for a finished level must not be sold.
        if (_isEnded) co_return;
        OpenWindow("OutOfMovesWindow");
        StopMusic();
        PlaySound("level_failed");
    } else if (Moves() == 5 && goalsOpen()) {
        // Exactly 5, not 5 or fewer, so the warning comes on the step from 6 to 5 and is not
        // repeated at 4. It can return if added moves bring the count above 5 again.
        PlaySound("sound_move_equal_5");
        if (Firefly* mascot = firefly.get()) mascot->MakeHimScared();
    }
}

// ---------------------------------------------------------------- board events

void GameMatch::onItemRemoved(Item* item) {
    // Boosters clear isCollectable on the blocks they replace, so those removals bring no points.
    if (!item || !item->isCollectable) return;
    Score(Score() + PieceScore(*item));
}

void GameMatch::onItemCreated(ItemType type) {
    if (_isStarted && !_isEnded) {
        if (IsRocketType(type)) ++lastMatchResult.missleCreatedCount;
        else if (type == ItemType::Bomb) ++lastMatchResult.bombCreatedCount;
        else if (IsDiscoBallType(type)) ++lastMatchResult.discoBallCreatedCount;
    }
    // Outside the check above: a combo earns its 3000 when it is created, whether or not the match
    // has started or ended.
    if (IsCombo(type)) Score(Score() + 3000);
}

void GameMatch::onGoalItemCollected(ItemType) {
    // Ends the match as soon as the last goal is met, even with moves left. The collected type is
    // not needed, because the board is asked about its goals as a whole.
    if (const ItemGrid* grid = itemGrid.get(); grid && grid->AreGoalsCompleted()) EndGame();
}

void GameMatch::onNoPossibleMove() {
    // The board keeps checking while the victory runs and after a quit: only the call that ends
    // the level offers the try-again dialog.
    if (!EndGame()) return;
    StopMusic();
    PlaySound("level_failed");
    OpenWindow("MatchTryAgainWindow");
}

void GameMatch::QuitMatch() {
    // False means the match was already over, so a second quit opens no second dialog. A
    // DecreaseMoves still waiting finds _isEnded set and does not offer more moves.
    if (!EndGame()) return;
    OpenWindow("MatchTryAgainWindow");
    StopMusic();
    PlaySound("level_failed");
}

}  // namespace Quorvel
