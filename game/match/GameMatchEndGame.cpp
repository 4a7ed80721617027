// The end of a level: EndGame marks it once; a win then plays the victory sequence (the board
// settles, the banner, the specials and obstacles left go off, every move left becomes a rocket,
// the mascot leaves, the finish cover) and opens the result. Every wait of the sequence is a wait
// of a task bound to the controller, so leaving the scene ends it where it stands.
#include "game/match/GameMatch.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/board/BoardRandom.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/MatchHooks.h"
#include "game/match/dialogs/MatchVictoryWindow.h"
#include "game/match/display/MoveDisplayer.h"
#include "game/match/display/StarProgressBar.h"
#include "game/match/effects/FinishGameEffect.h"
#include "game/match/effects/Firefly.h"
#include "game/match/effects/MoveSparkleEffect.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

constexpr float kSoundInterval = 0.05f;
// A piece that went off by itself holds the next one back this long (seconds of game time).
constexpr double kExplosionSpacing = 0.3;

void PlaySound(const char* key) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(key, kSoundInterval);
}

void StopMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
}

// The wallet's level, or 1 below 2.
int PlayedLevel() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int level = wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0;
    return level < 2 ? 1 : level;
}

bool OnBoard(const Item* item) { return item && !item->IsGone() && !item->isSuspended; }

}  // namespace

bool GameMatch::EndGame() {
    if (isEditMode || _isEnded) return false;
    _isEnded = true;
    const ItemGrid* grid = itemGrid.get();
    if (!grid || !grid->AreGoalsCompleted()) {
        // A loss or a quit: only the counters go to the challenges; the caller offers a retry.
        if (MatchHooks::MissleCreated) MatchHooks::MissleCreated(lastMatchResult.missleCreatedCount);
        if (MatchHooks::BombCreated) MatchHooks::BombCreated(lastMatchResult.bombCreatedCount);
        if (MatchHooks::DiscoBallCreated) MatchHooks::DiscoBallCreated(lastMatchResult.discoBallCreatedCount);
        return true;
    }
    RunVictory();
    return true;
}

engine::Task<void> GameMatch::WaitBoardUnlocked() {
    while (itemGrid && !itemGrid->IsBoardUnlocked()) co_await engine::Delay(100);
}

engine::Task<void> GameMatch::SettleBoard() {
    while (ItemGrid* grid = itemGrid.get()) {
        if (!co_await grid->RepositionItems()) break;
        co_await engine::Delay(100);
    }
}

engine::Task<void> GameMatch::RunVictory() {
    ShowLockScreen(true);
    if (Firefly* mascot = firefly.get()) mascot->MakeHimHappy();
    co_await WaitBoardUnlocked();
    co_await SettleBoard();

    if (!logoAnimationPrefab.empty())
        logoAnimation_ = world().templates().Instantiate(logoAnimationPrefab, canvasTransform.get());
    co_await engine::Delay(300);
    StopMusic();
    PlaySound("level_complete");
    co_await engine::Delay(1500);

    if (!itemGrid) co_return;
    co_await ExplodeNoneBlockItems(itemGrid->gridItems);
    co_await WaitBoardUnlocked();
    co_await engine::Delay(100);
    co_await SettleBoard();

    if (Moves() >= 1) co_await TurnMovesIntoRockets();

    _isEndLogoAnimationPlayed = true;
    if (engine::GameObject* banner = logoAnimation_.get()) banner->Destroy();
    PlaySound("applause");
    // Without a mascot there is no exit to wait for.
    if (Firefly* mascot = firefly.get()) mascot->PlayMoveOut();
    while (firefly && !firefly->IsMoveOutPlayed()) co_await engine::Delay(100);

    if (FinishGameEffect* cover = finishGameEffect.get()) cover->Show();
    co_await engine::Delay(1000);
    ShowMatchResultWindow();
}

engine::Task<void> GameMatch::TurnMovesIntoRockets() {
    ItemGrid* grid = itemGrid.get();
    if (!grid) co_return;

    // A block taken for a rocket that leaves the board before its sparkle lands (and may come back
    // from the pool as another piece) is stale: its sparkle makes nothing of it.
    struct Taken {
        engine::Ref<Item> block;
        std::shared_ptr<bool> stale = std::make_shared<bool>(false);
        engine::Connection suspended;
    };
    std::vector<engine::Ref<Item>> shuffled = grid->gridItems;
    BoardRandom::Shuffle(shuffled);
    std::vector<Taken> taken;
    for (const engine::Ref<Item>& ref : shuffled) {
        if (static_cast<int>(taken.size()) >= Moves()) break;
        Item* item = ref.get();
        if (!OnBoard(item) || !item->isBlock()) continue;
        item->Lock(nullptr);
        Taken t{ref};
        t.suspended = item->OnSuspended.Connect([stale = t.stale] { *stale = true; });
        taken.push_back(std::move(t));
    }

    // A sparkle counts as arrived once it has landed, and also when its flight ended without
    // landing (the sparkle went), or the wait below would never end.
    struct Flight {
        std::shared_ptr<bool> arrived = std::make_shared<bool>(false);
        engine::TweenHandle tween;
        bool Arrived() const { return *arrived || !tween.IsActive(); }
    };
    auto rockets = std::make_shared<std::vector<engine::Ref<Item>>>();
    std::vector<Flight> flights;
    engine::Ref<GameMatch> self(this);
    for (const Taken& t : taken) {
        Item* block = t.block.get();
        if (*t.stale || !OnBoard(block)) continue;
        const engine::Vec3 target = block->content() ? block->content()->position() : block->transform().position();
        engine::Vec3 from = target;
        if (const MoveDisplayer* label = moveDisplayer.get()) {
            const engine::Vec3 at = label->transform().position();
            from = {at.x, at.y, target.z};
        }
        engine::GameObject* made = world().templates().Instantiate(moveSparkleEffectPrefab, nullptr, from);
        MoveSparkleEffect* sparkle = made ? made->GetComponent<MoveSparkleEffect>() : nullptr;
        PlaySound("remaining_throw");
        Flight flight;
        auto land = [self, block = t.block, stale = t.stale, rockets, arrived = flight.arrived] {
            *arrived = true;
            GameMatch* match = self.get();
            Item* old = block.get();
            if (!match || *stale || !OnBoard(old)) return;
            ItemGrid* board = match->itemGrid.get();
            if (!board) return;
            const int x = old->x, y = old->y;
            old->isCollectable = false;
            old->Suspend();
            const ItemType type = BoardRandom::Range(0, 2) == 1 ? ItemType::VerticalRocket : ItemType::HorizontalRocket;
            if (Item* rocket = board->CreateItem(type, static_cast<float>(x), static_cast<float>(y), true)) {
                rocket->PlayChangeEffect();
                rockets->push_back(engine::Ref<Item>(rocket));
            } else {
                engine::Log::Error("The victory rocket at " + std::to_string(x) + "," + std::to_string(y) + " could not be made");
            }
            match->Score(match->Score() + 2000);
            PlaySound("remaining_place");
        };
        if (sparkle) {
            flight.tween = sparkle->MoveTo(target, land);
        } else {
            engine::Log::Error("No move sparkle \"" + moveSparkleEffectPrefab + "\": the move lands at once");
            land();
        }
        flights.push_back(std::move(flight));
        Moves(Moves() - 1);
        co_await engine::Delay(200);
    }
    while (!std::all_of(flights.begin(), flights.end(), [](const Flight& f) { return f.Arrived(); }))
        co_await engine::Delay(100);
    co_await ExplodeNoneBlockItems(*rockets);
}

engine::Task<void> GameMatch::ExplodeNoneBlockItems(std::vector<engine::Ref<Item>> items) {
    // The list the listeners edit: a piece that goes off by itself, or leaves the board (and may
    // come back from the pool as another piece), is taken off it. The connections end with the
    // task, also when the task is destroyed with the controller.
    struct Listed {
        engine::Ref<Item> item;
        engine::Connection exploded, suspended;
    };
    std::vector<Listed> list;
    std::vector<engine::Ref<Item>> order;
    for (const engine::Ref<Item>& ref : items)
        if (const Item* item = ref.get(); OnBoard(item) && !item->isBlock()) order.push_back(ref);
    BoardRandom::Shuffle(order);
    double lastExplosion = 0;
    // The world's clock, not the controller's: a listener may still run in the frame the
    // controller goes, before the task is destroyed with it.
    const engine::Time* clock = &world().time();
    auto drop = [&list](const engine::Ref<Item>& ref) {
        std::erase_if(list, [&](const Listed& l) { return l.item == ref; });
    };
    for (const engine::Ref<Item>& ref : order) {
        Listed l{ref};
        l.exploded = ref->OnExploded.Connect([clock, &lastExplosion, drop, ref](Item*) {
            lastExplosion = clock->time();
            drop(ref);
        });
        l.suspended = ref->OnSuspended.Connect([drop, ref] { drop(ref); });
        list.push_back(std::move(l));
    }

    while (!list.empty()) {
        if (clock->time() - lastExplosion < kExplosionSpacing) {
            co_await engine::Delay(1);
            continue;
        }
        Listed next = std::move(list.front());
        list.erase(list.begin());
        next.exploded.Disconnect();
        next.suspended.Disconnect();
        Item* item = next.item.get();
        if (!OnBoard(item)) continue;
        item->Explode();
        co_await engine::Delay(300);
    }
}

void GameMatch::OnLockScreenClicked() {
    if (_isEnded && _isEndLogoAnimationPlayed) ShowMatchResultWindow();
}

void GameMatch::ShowMatchResultWindow() {
    if (!_isEnded || _isMatchResultWindowShown) return;
    if (WindowManager* windows = WindowManager::Instance(); windows && windows->isWindowShown("MatchVictoryWindow"))
        return;
    _isMatchResultWindowShown = true;
    if (const StarProgressBar* bar = starProgressBar.get()) {
        lastMatchResult.point = bar->Point();
        lastMatchResult.starCount = bar->StarCount();
    }
    ShowLockScreen(false);
    if (MatchHooks::MissleCreated) MatchHooks::MissleCreated(lastMatchResult.missleCreatedCount);
    if (MatchHooks::BombCreated) MatchHooks::BombCreated(lastMatchResult.bombCreatedCount);
    if (MatchHooks::DiscoBallCreated) MatchHooks::DiscoBallCreated(lastMatchResult.discoBallCreatedCount);
    if (MatchHooks::StarCollected) MatchHooks::StarCollected(lastMatchResult.starCount);
    engine::GameObject* dialog = OpenWindow("MatchVictoryWindow");
    if (auto* body = dialog ? dialog->GetComponentInChildren<MatchVictoryWindow>() : nullptr) {
        ItemGrid* grid = itemGrid.get();
        std::vector<ItemType> goals;
        if (grid)
            for (const ItemGrid::Goal& goal : grid->goals) goals.push_back(goal.itemType);
        body->Show(grid, PlayedLevel(), lastMatchResult.starCount, goals, lastMatchResult.point);
    }
}

}  // namespace Quorvel
