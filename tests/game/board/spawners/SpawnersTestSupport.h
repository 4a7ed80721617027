#pragma once
// The board harness with the goal producers and collectibles in the factory, on top of the
// obstacles and specials (the fish blows real bubbles, thrown balloons are real balloons).
#include <string>
#include <vector>

#include "../obstacles/ObstaclesTestSupport.h"
#include "game/board/pieces/spawners/SpawnerCatalogue.h"

namespace Quorvel::testing {

class SpawnersTest : public ObstaclesTest {
protected:
    SpawnersTest() { SpawnerCatalogue::Register(world->templates(), *grid->itemFactory); }

    template <class T>
    T* Piece(ItemType type) const {
        const std::vector<Item*> pieces = grid->GetItemsOfType(type);
        return pieces.empty() ? nullptr : dynamic_cast<T*>(pieces.front());
    }
    // Pieces on the board that still have goal pieces on their way, as the match's end-of-level
    // wait asks them.
    int PendingPieces() const {
        int n = 0;
        for (const auto& r : grid->gridItems)
            if (const Item* i = r.get(); i && i->HasPendingToEndGame()) ++n;
        return n;
    }
    // Settles and waits until every carrot and potato on its way has collected itself (their
    // entrance is an animation, which the plain settle does not wait for).
    bool SettleAndCollect(double maxMs = 5000) {
        return StepUntil([this] { return PendingPieces() == 0; }, maxMs) && Settle(maxMs);
    }
    // Locked pieces on the board.
    std::vector<Item*> Locked() const {
        std::vector<Item*> out;
        for (const auto& r : grid->gridItems)
            if (Item* i = r.get(); i && i->isLocked()) out.push_back(i);
        return out;
    }
    // Steps frame by frame until `done` holds; false after `maxMs`.
    template <class F>
    bool StepUntil(F done, double maxMs = 5000) {
        const double until = Now() + maxMs / 1000.0;
        while (Now() < until) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

}  // namespace Quorvel::testing
