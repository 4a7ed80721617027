#include "game/match/tools/GameMatchTool_Hammer.h"

#include "engine/core/Transform.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"

namespace Quorvel {

bool GameMatchTool_Hammer::Accepts(Item& item) {
    if (MatchTutorialHooks::Active() && MatchTutorialHooks::IsClickOnItemAcceptable &&
        !MatchTutorialHooks::IsClickOnItemAcceptable(item))
        return false;
    return item.explodable;
}

bool GameMatchTool_Hammer::Apply(ItemGrid& grid, Item& item) {
    // The hammer flies in from its place on the screen; a scene without that place lets it drop
    // straight onto the piece.
    GameMatch* match = gameMatch.get();
    engine::GameObject* start = match ? match->hammerAnimationStartTransform.get() : nullptr;
    return grid.CreateHammer(item.x, item.y, start ? start->transform().position() : item.transform().position());
}

}  // namespace Quorvel
