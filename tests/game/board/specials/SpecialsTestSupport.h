#pragma once
// The board harness with the special pieces, combos and booster effects in the factory, a
// timed record of every removal, and the check that an effect left nothing behind: no lock, no
// piece in two places, no dead or visible piece in the reuse pool, no rocket half in flight.
#include <algorithm>
#include <string>
#include <vector>

#include "../BoardTestSupport.h"
#include "game/board/helps/Anvil.h"
#include "game/board/helps/BoosterCatalogue.h"
#include "game/board/helps/BoxingGlove.h"
#include "game/board/helps/Hammer.h"
#include "game/board/pieces/Item_Special.h"
#include "game/board/pieces/SpecialPieceCatalogue.h"

namespace Quorvel::testing {

class SpecialsTest : public BoardTest {
protected:
    struct Removal {
        double t;  // seconds since Mark()
        int type;
        int x, y;
    };

    SpecialsTest() {
        SpecialPieceCatalogue::Register(world->templates(), *grid->itemFactory);
        BoosterCatalogue::Register(world->templates(), *grid->itemFactory);
        grid->onItemRemoved.Connect(grid, [this](Item* i) {
            removals.push_back({Now() - mark, ToInt(i->itemType), i->x, i->y});
        });
    }

    // Times are read from here on.
    void Mark() { mark = Now(); }
    double Since() const { return Now() - mark; }
    // Steps until `seconds` after the mark.
    void StepTo(double seconds) {
        while (Since() < seconds - 1e-9) Frame();
    }

    // Time of the first removal of a piece anchored at (x, y); -1 when none.
    double RemovedAt(int x, int y, int type = -1) const {
        for (const Removal& r : removals)
            if (r.x == x && r.y == y && (type < 0 || r.type == type)) return r.t;
        return -1;
    }
    // Time of the first removal at (x, y) after `t`; -1 when none.
    double RemovedAfter(int x, int y, double t) const {
        for (const Removal& r : removals)
            if (r.x == x && r.y == y && r.t > t) return r.t;
        return -1;
    }
    int RemovalsOf(int type) const {
        return static_cast<int>(std::count_if(removals.begin(), removals.end(), [type](const Removal& r) { return r.type == type; }));
    }

    Item_Special* Special(int x, int y) const { return dynamic_cast<Item_Special*>(At(x, y)); }

    // Rocket-half objects anywhere under the board (the factory keeps preloaded ones under itself).
    std::vector<engine::GameObject*> Halves(bool activeOnly) const {
        std::vector<engine::GameObject*> out;
        std::vector<engine::GameObject*> open{&grid->gameObject()};
        while (!open.empty()) {
            engine::GameObject* g = open.back();
            open.pop_back();
            for (size_t i = 0; i < g->childCount(); ++i) {
                engine::GameObject* c = g->child(i);
                if (c->name().rfind("RocketHalf_", 0) == 0) {
                    if (!activeOnly || c->activeSelf()) out.push_back(c);
                } else {
                    open.push_back(c);
                }
            }
        }
        return out;
    }
    size_t StoredHalves() const {
        size_t n = 0;
        for (const char* t : {SpecialPieceCatalogue::kLeftHalf, SpecialPieceCatalogue::kRightHalf,
                              SpecialPieceCatalogue::kUpHalf, SpecialPieceCatalogue::kDownHalf})
            n += ObjectsPool::StoredCount(ObjectsPool::GeneratePrefabInstancesName(t));
        return n;
    }

    // After an effect: the board at rest, every piece unlocked and in its own cells, every cell
    // holding a live piece of the board, no empty cell that a fall or a refill could fill, the pool
    // holding only live, hidden, suspended pieces that are nowhere else, every rocket half back in
    // the object pool and no booster effect left.
    void ExpectCleanBoard() {
        ASSERT_TRUE(Settle(30000));
        Step(2100);  // halves go back to the pool 2 s after their flight
        ASSERT_TRUE(Settle(30000));
        ExpectConsistent();
        EXPECT_EQ(Join(FillableEmptyCells()), "") << "empty cells at rest";
        std::vector<const Item*> onBoard;
        for (const auto& r : grid->gridItems) {
            const Item* i = r.get();
            ASSERT_NE(i, nullptr);
            EXPECT_FALSE(i->isSuspended) << ItemTypeName(i->itemType);
            EXPECT_FALSE(i->IsGone()) << ItemTypeName(i->itemType);
            EXPECT_TRUE(i->IsShown()) << ItemTypeName(i->itemType) << " at " << i->x << "," << i->y;
            onBoard.push_back(i);
        }
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y)
                if (const Item* c = At(x, y)) {
                    EXPECT_NE(std::find(onBoard.begin(), onBoard.end(), c), onBoard.end())
                        << "cell " << x << "," << y << " holds " << ItemTypeName(c->itemType) << " that left the board";
                    EXPECT_EQ(c->lockCount, 0) << "cell " << x << "," << y;
                }
        std::vector<const Item*> pooled;
        for (const auto* lists : {&grid->itemFactory->itemsCache, &grid->itemFactory->itemsReadyToCache})
            for (const auto& [type, list] : *lists)
                for (const auto& ref : list) {
                    const Item* i = ref.get();
                    ASSERT_NE(i, nullptr) << "a destroyed piece in the pool";
                    EXPECT_FALSE(i->IsGone()) << ItemTypeName(i->itemType);
                    EXPECT_TRUE(i->isSuspended) << ItemTypeName(i->itemType);
                    EXPECT_FALSE(i->IsShown()) << ItemTypeName(i->itemType);
                    EXPECT_EQ(std::find(onBoard.begin(), onBoard.end(), i), onBoard.end()) << "pooled and on the board";
                    EXPECT_EQ(std::find(pooled.begin(), pooled.end(), i), pooled.end()) << "pooled twice";
                    pooled.push_back(i);
                }
        EXPECT_TRUE(Halves(true).empty()) << "a rocket half is still out";
        EXPECT_TRUE(world->FindObjectsOfType<Hammer>(true).empty());
        EXPECT_TRUE(world->FindObjectsOfType<Anvil>(true).empty());
        EXPECT_TRUE(world->FindObjectsOfType<BoxingGlove>(true).empty());
    }

    std::vector<Removal> removals;
    double mark = 0;
};

// A piece that counts every hit it takes, even the ones its exploded mark turns away.
class CountingItem : public Item {
public:
    int hits = 0;
    void Explode() override {
        ++hits;
        Item::Explode();
    }
};

// A layered obstacle's stand-in: every hit takes a layer off, and it never leaves the board.
class SurvivorItem : public Item {
public:
    int hits = 0;
    void OnExplode() override {
        ++hits;
        SetIsNotExploded();
    }
};

}  // namespace Quorvel::testing
