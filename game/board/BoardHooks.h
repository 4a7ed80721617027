#pragma once
// Calls from the board into the match flow and the home screen, which are built on top of it.
// Those layers install the hooks; while a hook is empty the board goes on as when the called
// object is absent.
#include <functional>

#include "game/board/ItemType.h"

namespace Quorvel {

class Item;

struct BoardHooks {
    // GameManager.GetLevelMovesCountOverrideFromConfig(level, moves): the moves a level is played
    // with; absent, the file's own count.
    static inline std::function<int(int level, int moves)> GetLevelMovesCountOverrideFromConfig;
    // GameManager.GetLevelOverrideFromConfig(level): the level number a level is loaded as;
    // absent, the level itself.
    static inline std::function<int(int level)> GetLevelOverrideFromConfig;
    // GameMatch.isStarted: the level runs (its boosters have landed). Absent, no match is running,
    // which reads as not started (the jelly does not spread).
    static inline std::function<bool()> IsMatchStarted;
};

// The goal panel of the match display (GoalItemContainer) as the board sees it. Each board holds
// one; the match display fills it, and an empty entry shows nothing.
struct GoalItemContainerHooks {
    std::function<void(ItemType type, int count)> AddGoal;
    // A goal icon flies from the piece to the panel.
    std::function<void(ItemType key, Item& piece)> AddReachedGoal;
    std::function<void(ItemType key, int reached)> SetReachedGoal;
};

}  // namespace Quorvel
