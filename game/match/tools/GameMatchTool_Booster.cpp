/*
 * Turns a pointer release into one booster use: checks, board effect, tutorial step, payment and
 * hand-back, in that order.
 */
#include "game/match/tools/GameMatchTool_Booster.h"

#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

void GameMatchTool_Booster::HandlePointer(bool, bool isReleased, bool, engine::Vec3 pointerPosition) {
    GameMatch* match = gameMatch.get();
    if (!match || !match->isStarted() || match->isEnded() || match->Moves() <= 0 || !isReleased) return;
    Item* item = ItemUnderPointer(pointerPosition);
    ItemGrid* grid = match->itemGrid.get();
    // Apply changes the board, so it stands last, after the piece, the grid and Accepts have
    // passed. A refusal at any point returns before the payment.
    if (!item || !grid || !Accepts(*item) || !Apply(*grid, *item)) return;
    if (MatchTutorialHooks::Active() && MatchTutorialHooks::NextStep) MatchTutorialHooks::NextStep();
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->DecResourceValue(resource_, 1);
    ToolDone();
}

}  // namespace Quorvel
