#include "game/board/Dice.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

namespace {

bool Touch(const CellInfo* a, const CellInfo* b) {
    return (a->x == b->x && std::abs(a->y - b->y) == 1) || (std::abs(a->x - b->x) == 1 && a->y == b->y);
}

}  // namespace

void Dice::DestroySelf() { gameObject().Destroy(); }

std::optional<std::pair<CellInfo*, CellInfo*>> Dice::FindTwoCellsNextToEachOther(std::vector<CellInfo*> cells) {
    BoardRandom::Shuffle(cells);
    for (CellInfo* a : cells)
        for (CellInfo* b : cells)
            if (a != b && Touch(a, b)) return std::make_pair(a, b);
    return std::nullopt;
}

void Dice::MoveFromTo(engine::GameObject& object, engine::Vec3 from, engine::Vec3 to, std::function<void()> onDone) {
    const engine::Vec3 d = to - from;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
        if (onDone) onDone();
        return;
    }
    const float length = d.Length();
    const engine::Vec3 u = length > 1e-5f ? d / length / 3.0f : engine::Vec3{};
    engine::Transform& t = object.transform();
    t.setPosition(from);
    auto flight = tween::Sequence();
    flight.Append(tween::DoMove(t, from - u, 0.1f).SetEase(engine::Ease::OutSine));
    flight.Append(tween::DoMove(t, to + u, 0.7f).SetEase(engine::Ease::InOutSine));
    flight.Append(tween::DoMove(t, to, 0.1f).SetEase(engine::Ease::InSine));
    flight.OnComplete(std::move(onDone));
}

bool Dice::Hit(int hx, int hy) {
    x = hx;
    y = hy;
    ItemGrid* g = itemGrid.get();
    if (!g) {
        DestroySelf();
        return false;
    }

    std::vector<Item*> blocks;
    for (const auto& r : g->gridItems)
        if (Item* i = r.get(); i && i->isBlock()) blocks.push_back(i);
    BoardRandom::Shuffle(blocks);
    for (Item* b : blocks)
        if (b->isLocked()) {
            DestroySelf();
            return false;
        }

    // A block that is merging has left the board's list but still holds its cell, locked: a
    // shuffle now would hand that cell to a block whose move must fail.
    std::vector<CellInfo*> blockCells;
    for (int row = 0; row < g->gridHeight; ++row)
        for (int col = 0; col < g->gridWidth; ++col)
            if (CellInfo* cell = g->GetCell(col, row); cell->content() && cell->content()->isBlock()) {
                if (cell->content()->isLocked()) {
                    DestroySelf();
                    return false;
                }
                blockCells.push_back(cell);
            }

    const auto pair = FindTwoCellsNextToEachOther(blockCells);
    if (!pair) {
        DestroySelf();
        return false;
    }
    std::vector<CellInfo*> freeCells;
    for (CellInfo* c : blockCells)
        if (c != pair->first && c != pair->second) freeCells.push_back(c);
    BoardRandom::Shuffle(freeCells);

    std::vector<Item*> chosen;
    for (int colour = 0; colour < kBlockColourCount && chosen.size() < 2; ++colour) {
        chosen.clear();
        for (Item* b : blocks)
            if (b->itemType == BlockOfColour(colour)) chosen.push_back(b);
    }
    if (chosen.size() < 2) {
        DestroySelf();
        return false;
    }

    BoardSound::Play("booster_dice");
    std::vector<std::pair<int, int>> home;
    home.reserve(blocks.size());
    for (Item* b : blocks) {
        home.emplace_back(b->x, b->y);
        b->Lock(nullptr);
        b->ClearManagedCells();
        b->x = b->y = -1000;
    }

    engine::Ref<ItemGrid> board(g);
    // A block that cannot take its new cell goes back to its own (or, when that went to another
    // block, to a block cell still free), unlocked, rather than staying off the board with the
    // board locked for good. There are never fewer free block cells than blocks to place.
    auto claim = [&blocks, &home, &blockCells](Item* block, const CellInfo* cell) {
        if (block->Move(cell->x, cell->y, true, 1, false)) return true;
        engine::Log::Warning("Move Failed " + std::to_string(cell->x) + "," + std::to_string(cell->y));
        bool placed = false;
        for (size_t i = 0; i < blocks.size() && !placed; ++i)
            if (blocks[i] == block) placed = block->Move(home[i].first, home[i].second, false, 1, false);
        for (size_t i = 0; i < blockCells.size() && !placed; ++i)
            if (!blockCells[i]->content()) placed = block->Move(blockCells[i]->x, blockCells[i]->y, false, 1, false);
        if (placed) block->transform().setPosition({static_cast<float>(block->x), static_cast<float>(block->y),
                                                    1.0f - static_cast<float>(block->y) / 50.0f});
        block->Unlock(nullptr);
        return false;
    };
    auto fly = [](Item* block, const CellInfo* cell, std::function<void()> landed) {
        engine::Ref<Item> ref(block);
        // The flight ends at the depth a piece of that row stands at, so a block put back on its
        // own cell has nowhere to fly.
        const float cy = static_cast<float>(cell->y);
        MoveFromTo(block->gameObject(), block->transform().position(),
                   {static_cast<float>(cell->x), cy, 1.0f - cy / 50.0f}, [ref, landed] {
                       if (Item* i = ref.get()) i->Unlock(nullptr);
                       if (landed) landed();
                   });
    };

    for (int i = 0; i < 2; ++i) {
        CellInfo* cell = i == 0 ? pair->first : pair->second;
        if (claim(chosen[static_cast<size_t>(i)], cell)) fly(chosen[static_cast<size_t>(i)], cell, nullptr);
    }
    std::vector<Item*> rest;
    for (Item* b : blocks)
        if (b != chosen[0] && b != chosen[1]) rest.push_back(b);

    // Only blocks placed by this shuffle count as neighbours: every block gave up its cell.
    auto animating = std::make_shared<int>(0);
    for (Item* b : rest) {
        if (freeCells.empty()) break;
        size_t target = 0;
        bool found = false;
        for (size_t i = 0; i < freeCells.size() && !found; ++i) {
            const CellInfo* c = freeCells[i];
            const int nx[4] = {c->x + 1, c->x - 1, c->x, c->x};
            const int ny[4] = {c->y, c->y, c->y + 1, c->y - 1};
            for (int k = 0; k < 4 && !found; ++k) {
                const CellInfo* n = g->GetCell(nx[k], ny[k]);
                if (n && n->content() && n->content()->itemType == b->itemType) {
                    target = i;
                    found = true;
                }
            }
        }
        CellInfo* cell = freeCells[target];
        if (!claim(b, cell)) continue;
        freeCells.erase(freeCells.begin() + static_cast<std::ptrdiff_t>(target));
        ++*animating;
        fly(b, cell, [board, animating] {
            if (--*animating == 0)
                if (ItemGrid* grid = board.get()) grid->ProcessItems();
        });
    }
    DestroySelf();
    return true;
}

}  // namespace Quorvel
