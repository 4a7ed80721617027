#pragma once
// The rocket (types 8 horizontal, 9 vertical). Set off, it fires two halves from its cell: right
// and left along its row, or up and down along its column. Each half locks the pieces on its way
// to the board edge before anything moves, hits each as it comes within a cell of it, and the
// whole path is let go together once both halves have left the board. The double rocket and the
// rocket-bomb combo fly the same halves, held in step by shared pause gates.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/time/Task.h"
#include "game/board/PauseTokenSource.h"
#include "game/board/pieces/Item_Special.h"

namespace Quorvel {

class Item_Rocket : public Item_Special {
public:
    // The pieces one half meets, each once, under its anchor coordinate on the flight axis.
    struct Path {
        std::vector<std::pair<engine::Ref<Item>, int>> items;  // the path set, in scan order
        std::map<int, engine::Ref<Item>> itemsByPosition;      // the path table
    };

    // The base explosion; the first time, the rocket also fires.
    void Explode() override;
    // Fires both halves of a type 8 or 9 piece; false, doing nothing, for any other type.
    bool ExplodeRocket(bool forceLock);

    // Starts one half from cell (x, y) and returns at once. The half gathers and locks its path
    // once pauseTokenBeforeLock opens, gathers it again and flies once pauseTokenAfterLock opens,
    // calls onReachedEnd when it has left the board and lets its path go once
    // pauseTokenBeforeDone opens.
    void CreateRocket(int x, int y, int directionX, int directionY, PauseToken pauseTokenBeforeLock,
                      PauseToken pauseTokenAfterLock, PauseToken pauseTokenBeforeDone,
                      std::function<void()> onReachedEnd);

    // The row (or column) from (x, y) to the edge in the direction, without the piece anchored at
    // the start coordinate; pieces of any kind and lock state.
    Path GetItems(int x, int y, int directionX, int directionY) const;

    // Hands a rocket half back to the object pool after `delayMs` of game time, whatever became of
    // the rocket piece that fired it; a half destroyed meanwhile (its scene ended) is skipped.
    static void DestroyObjectWithDelay(engine::GameObject& half, double delayMs);

    void OnDestroy() override;

protected:
    // A pause gate, closed, for the halves of one firing. Gates still closed when the piece's
    // object goes with its board (the scene ends mid-flight) are opened then, so the tasks waiting
    // at them end instead of waiting for good.
    std::shared_ptr<PauseTokenSource> NewGate();

private:
    struct Flight;
    engine::Task<> RunHalf(std::shared_ptr<Flight> flight, PauseToken beforeLock, PauseToken afterLock);
    void Launch(const std::shared_ptr<Flight>& flight);
    // Once launched, a half belongs to the board: it hits, ends and lets its path go even if the
    // rocket piece that fired it is gone.
    static void OnHalfMoved(ItemGrid& grid, const std::shared_ptr<Flight>& flight);
    static engine::Task<> FinishHalf(engine::Owner board, engine::Ref<ItemGrid> grid, std::shared_ptr<Flight> flight);
    static void Hold(const Path& path);
    static void Release(const Path& path);

    std::vector<std::weak_ptr<PauseTokenSource>> gates_;
};

}  // namespace Quorvel
