#include "game/board/pieces/Item_Rocket.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/CellInfo.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/Item_SimpleBlock.h"
#include "game/shell/ObjectsPool.h"

namespace Quorvel {

namespace tween = engine::tween;

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Bound to the half itself: the rocket piece may be long gone (a combo destroys itself as its
// last half ends), and a half must still go back to the pool.
engine::Task<> StoreLater(engine::Owner, engine::Ref<engine::GameObject> half, double delayMs) {
    co_await engine::Delay(delayMs);
    engine::GameObject* go = half.get();
    if (!go || go->IsDestroying()) co_return;
    // The flight tween would otherwise go on moving the half after it is handed out again.
    tween::Kill(engine::Ref<engine::Object>(go));
    ObjectsPool::StoreInstance(*go);
}

}  // namespace

// One half in the air. Shared by the half's task, its tween callbacks and its done step.
struct Item_Rocket::Flight {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    Path path;
    engine::Ref<engine::GameObject> half;
    float position = 0;  // along the flight axis, board units
    bool done = false;
    PauseToken beforeDone;
    std::function<void()> onReachedEnd;

    bool horizontal() const { return dx != 0; }
    int start() const { return horizontal() ? x : y; }
    int direction() const { return horizontal() ? dx : dy; }
};

void Item_Rocket::Explode() {
    const bool wasExploded = isExploded;
    Item::Explode();
    if (!wasExploded && isExploded && !IsGone()) ExplodeRocket(true);
}

bool Item_Rocket::ExplodeRocket(bool /*forceLock*/) {
    if (!IsRocketType(itemType) || IsGone()) return false;
    BoardSound::Play("item_special_rocket");
    Item::OnExplode();
    SetIsExploded();
    Lock(this);
    KeepAliveAfterSuspend();

    // Both halves lock their paths through gate A before either moves, and let them go through
    // gate B together, once the second of them has left the board.
    auto lockGate = NewGate();
    auto doneGate = NewGate();
    auto reachedCount = std::make_shared<int>(0);
    engine::Ref<Item_Rocket> self(this);
    auto onReachedEnd = [self, doneGate, reachedCount] {
        if (++*reachedCount != 2) return;
        if (Item_Rocket* r = self.get()) r->DontKeepAliveAfterSuspend();
        doneGate->SetIsPaused(false);
    };
    const bool horizontal = itemType == ItemType::HorizontalRocket;
    CreateRocket(x, y, horizontal ? 1 : 0, horizontal ? 0 : 1, lockGate->Token(), lockGate->Token(),
                 doneGate->Token(), onReachedEnd);
    CreateRocket(x, y, horizontal ? -1 : 0, horizontal ? 0 : -1, lockGate->Token(), lockGate->Token(),
                 doneGate->Token(), onReachedEnd);
    lockGate->SetIsPaused(false);
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(false);
    // Kept alive: it stays static in its cell until both halves are done.
    Suspend();
    return true;
}

std::shared_ptr<PauseTokenSource> Item_Rocket::NewGate() {
    std::erase_if(gates_, [](const std::weak_ptr<PauseTokenSource>& g) { return g.expired(); });
    auto gate = PauseTokenSource::Create(true);
    gates_.push_back(gate);
    return gate;
}

void Item_Rocket::OnDestroy() {
    // When the board goes too, the waiters (bound to this piece or to the board) end as the gates
    // open. A piece destroyed under a living board leaves its launched halves to finish.
    const ItemGrid* g = grid.get();
    if (!g || g->IsDestroying() || g->gameObject().IsDestroying()) {
        const auto gates = std::move(gates_);
        for (const auto& weak : gates)
            if (auto gate = weak.lock()) gate->SetIsPaused(false);
    }
    Item_Special::OnDestroy();
}

void Item_Rocket::CreateRocket(int x, int y, int directionX, int directionY, PauseToken pauseTokenBeforeLock,
                               PauseToken pauseTokenAfterLock, PauseToken pauseTokenBeforeDone,
                               std::function<void()> onReachedEnd) {
    auto flight = std::make_shared<Flight>();
    flight->x = x;
    flight->y = y;
    flight->dx = Sign(directionX);
    flight->dy = flight->dx != 0 ? 0 : Sign(directionY);
    flight->position = static_cast<float>(flight->start());
    flight->beforeDone = std::move(pauseTokenBeforeDone);
    flight->onReachedEnd = std::move(onReachedEnd);
    (void)RunHalf(flight, std::move(pauseTokenBeforeLock), std::move(pauseTokenAfterLock));
}

engine::Task<> Item_Rocket::RunHalf(std::shared_ptr<Flight> flight, PauseToken beforeLock, PauseToken afterLock) {
    flight->path = GetItems(flight->x, flight->y, flight->dx, flight->dy);
    co_await beforeLock.WaitWhilePausedAsync();
    if (IsGone()) co_return;
    Hold(flight->path);
    co_await afterLock.WaitWhilePausedAsync();
    if (IsGone()) co_return;
    // Pieces may have come and gone between the gates.
    Release(flight->path);
    flight->path = GetItems(flight->x, flight->y, flight->dx, flight->dy);
    Hold(flight->path);
    Launch(flight);
}

Item_Rocket::Path Item_Rocket::GetItems(int x, int y, int directionX, int directionY) const {
    Path path;
    const ItemGrid* g = board();
    if (!g) return path;
    const int dx = Sign(directionX);
    const int dy = dx != 0 ? 0 : Sign(directionY);
    const bool horizontal = dx != 0;
    const int start = horizontal ? x : y;
    auto take = [&](const CellInfo* cell) {
        Item* piece = cell ? cell->content() : nullptr;
        if (!piece) return;
        const int key = horizontal ? piece->x : piece->y;
        if (key == start || path.itemsByPosition.count(key)) return;
        path.items.emplace_back(piece, key);
        path.itemsByPosition.emplace(key, piece);
    };
    if (horizontal) {
        const int from = dx > 0 ? x : 0, to = dx > 0 ? g->gridWidth - 1 : x;
        for (int i = from; i <= to; ++i) take(g->GetCell(i, y));
    } else {
        const int from = dy > 0 ? y : 0, to = dy > 0 ? g->gridHeight - 1 : y;
        for (int j = from; j <= to; ++j) take(g->GetCell(x, j));
    }
    return path;
}

void Item_Rocket::Hold(const Path& path) {
    for (const auto& [ref, key] : path.items)
        if (Item* p = ref.get()) {
            p->Lock(nullptr);
            p->KeepAliveAfterSuspend();
        }
}

void Item_Rocket::Release(const Path& path) {
    // Pieces destroyed meanwhile read as absent and are skipped.
    for (const auto& [ref, key] : path.items)
        if (Item* p = ref.get()) {
            p->Unlock(nullptr);
            p->DontKeepAliveAfterSuspend();
        }
}

void Item_Rocket::Launch(const std::shared_ptr<Flight>& flight) {
    ItemGrid* g = board();
    if (!g) return;
    ItemFactory* factory = g->itemFactory.get();
    engine::GameObject* parent = g->itemsContainer.get();
    engine::GameObject* half = nullptr;
    if (factory) {
        if (flight->dx > 0) half = factory->CreateRightRocketPrefab(parent);
        else if (flight->dx < 0) half = factory->CreateLeftRocketPrefab(parent);
        else if (flight->dy > 0) half = factory->CreateUpRocketPrefab(parent);
        else half = factory->CreateDownRocketPrefab(parent);
    }
    if (half) {
        half->transform().setLocalPosition({static_cast<float>(flight->x), static_cast<float>(flight->y), 0});
        flight->half = engine::Ref<engine::GameObject>(half);
    }

    // The flight is a value tween of the axis coordinate, so the hits do not depend on the half's
    // looks; the half object only follows it.
    const GameConfig& cfg = g->gameConfig;
    const float end = static_cast<float>(flight->start()) + cfg.rocketLengthToGo * static_cast<float>(flight->direction());
    engine::Ref<ItemGrid> board(g);
    engine::Ref<engine::Object> target = half ? engine::Ref<engine::Object>(half) : engine::Ref<engine::Object>(g);
    tween::To([flight] { return flight->position; },
              [flight](float v) {
                  flight->position = v;
                  if (engine::GameObject* h = flight->half.get()) {
                      engine::Vec3 p = h->transform().localPosition();
                      (flight->horizontal() ? p.x : p.y) = v;
                      h->transform().setLocalPosition(p);
                  }
              },
              end, 50.0f / cfg.rocketSpeed)
        .SetEase(engine::Ease::Linear)
        .SetTarget(target)
        .OnUpdate([board, flight] {
            if (ItemGrid* b = board.get()) OnHalfMoved(*b, flight);
        })
        .OnComplete([board, flight] {
            // A flight shorter than the board must still let its path go.
            if (flight->done || !board) return;
            flight->done = true;
            (void)FinishHalf(engine::Owner(board.get()), board, flight);
        });
}

void Item_Rocket::OnHalfMoved(ItemGrid& grid, const std::shared_ptr<Flight>& flight) {
    // A piece is hit as soon as the half's rounded position is one cell short of its anchor.
    const int start = flight->start();
    const int reach = static_cast<int>(std::nearbyint(flight->position)) + flight->direction();
    auto& table = flight->path.itemsByPosition;
    for (auto it = table.lower_bound(std::min(start, reach)); it != table.end() && it->first <= std::max(start, reach);) {
        engine::Ref<Item> ref = it->second;
        it = table.erase(it);
        Item* piece = ref.get();
        if (!piece) continue;
        if (auto* block = dynamic_cast<Item_SimpleBlock*>(piece)) block->UseSimpleExplode = true;
        piece->Explode();
    }
    if (flight->done) return;
    const float size = static_cast<float>(flight->horizontal() ? grid.gridWidth : grid.gridHeight);
    if (flight->position <= -1 || flight->position >= size) {
        flight->done = true;
        (void)FinishHalf(engine::Owner(&grid), engine::Ref<ItemGrid>(&grid), flight);
    }
}

engine::Task<> Item_Rocket::FinishHalf(engine::Owner, engine::Ref<ItemGrid> grid, std::shared_ptr<Flight> flight) {
    if (flight->onReachedEnd) flight->onReachedEnd();
    co_await flight->beforeDone.WaitWhilePausedAsync();
    // No re-check of the rocket piece here: a combo that destroys itself as its last half ends
    // must not leave the paths of its other halves locked.
    ItemGrid* g = grid.get();
    if (g && !g->destroyed) Release(flight->path);
    if (engine::GameObject* half = flight->half.get()) DestroyObjectWithDelay(*half, 2000);
    if (g) g->ProcessItems();
}

void Item_Rocket::DestroyObjectWithDelay(engine::GameObject& half, double delayMs) {
    (void)StoreLater(engine::Owner(half), engine::Ref<engine::GameObject>(&half), delayMs);
}

}  // namespace Quorvel
