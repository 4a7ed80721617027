#include "game/match/tools/GameMatchTool_BlockPicker.h"

#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"

namespace Quorvel {

void GameMatchTool_BlockPicker::Start() {
    GameMatchTool::Start();
    GameMatch* match = gameMatch.get();
    if (ItemGrid* grid = match ? match->itemGrid.get() : nullptr)
        grid->onItemSuspended.Connect(this, [this](Item* item) {
            if (pressedItem.get() == item) pressedItem = nullptr;
        });
}

void GameMatchTool_BlockPicker::HandlePointer(bool isPressed, bool isReleased, bool, engine::Vec3 pointerPosition) {
    GameMatch* match = gameMatch.get();
    if (!match || !match->isStarted() || match->isEnded() || !(isPressed || isReleased) || match->Moves() <= 0)
        return;
    Item* item = ItemUnderPointer(pointerPosition);
    ItemGrid* grid = match->itemGrid.get();
    if (!item || !grid) return;
    if (MatchTutorialHooks::Active() && MatchTutorialHooks::IsClickOnItemAcceptable &&
        !MatchTutorialHooks::IsClickOnItemAcceptable(*item))
        return;
    if (grid->HasAnyWaitingItemForUnlockBoard()) return;
    // A quick click (a touchpad tap) can bring its press and its release in one frame: the press
    // marks the piece and the release in the same call plays it.
    if (isPressed) {
        pressedItem = item;
        if (!isReleased) return;
    }
    if (pressedItem.get() != item || !item->OnClick()) return;
    grid->OnPlayerPlayed();
    (void)match->DecreaseMoves();  // the move task runs on by itself
    if (MatchTutorialHooks::Active() && MatchTutorialHooks::NextStep) MatchTutorialHooks::NextStep();
    pressedItem = nullptr;
}

void GameMatchTool_BlockPicker::Close() {
    GameMatchTool::Close();
    gameObject().Destroy();
}

}  // namespace Quorvel
