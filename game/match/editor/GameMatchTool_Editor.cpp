/*
 * Closes the tool through its base class, then destroys its object.
 */
#include "game/match/editor/GameMatchTool_Editor.h"

#include "engine/core/GameObject.h"

namespace Quorvel {

void GameMatchTool_Editor::Close() {
    GameMatchTool::Close();
    gameObject().Destroy();
}

}  // namespace Quorvel
