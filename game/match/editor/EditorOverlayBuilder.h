#pragma once
// Builds the level editor's overlay of the match scene: the palette of piece types down the left
// edge and the two colour-count labels, hidden unless the match is in edit mode; and registers
// what edit mode uses: the palette entry, the editor tool and the placeholder piece.
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace Quorvel {

class EditorItemBar;
class GameMatch;
class ItemFactory;

struct EditorOverlayBuilder {
    static constexpr const char* kEntry = "EditorItemBarItem";
    static constexpr const char* kTool = "GameMatchTool_Editor";
    static constexpr const char* kPiece = "Item_Editor";
    static constexpr const char* kFilledSprite = "editor_filled";
    static constexpr const char* kRandomSprite = "editor_random";
    // Over the match's bars, under the tutorial and the dialogs.
    static constexpr int kSortingOrder = 70;

    // The entry and tool templates, the placeholder piece's template and its factory entry.
    static void Register(engine::TemplateRegistry& templates, ItemFactory* factory);
    // The overlay as a hidden root of `scene`, set as the match's editor object.
    static EditorItemBar& Build(engine::Scene& scene, GameMatch& match, ItemFactory* factory);
};

}  // namespace Quorvel
