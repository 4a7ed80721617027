#pragma once
// The board's authored data: a template for every piece type the factory knows, the border
// pieces, the effects and the dice, each drawn with generated sprites. Registering fills the
// world's template registry and the factory's tables.
//
// Specials and combos are placed, fall, count as moves and show their looks; what they do when
// tapped or hit belongs to their own piece classes, which replace these templates' entries.
#include <string>

#include "engine/core/Templates.h"
#include "game/board/ItemSettings.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class ItemFactory;
class GridBorderGenerator;

class ItemCatalogue {
public:
    // Border template numbers: 0 is the fill tile, then the outline pieces.
    enum Border : int {
        Fill = 0,
        Left = 1,
        Top = 2,
        Right = 3,
        Bottom = 4,
        LeftTop = 5,
        RightTop = 6,
        RightTopHalf = 7,
        LeftBottom = 8,
        LeftBottomHalf = 9,
        RightBottom = 10,
        RightUp = 11,
        RightUpHalf = 12,
        DownRight = 13,
        DownRightHalf = 14,
        LeftDown = 15,
        LeftDownHalf = 16,
        DownLeft = 17,
        DownLeftHalf = 18,
    };

    static constexpr const char* kExplodeEffect = "Effect_Explode";
    static constexpr const char* kChangeEffect = "Effect_Change";
    static constexpr const char* kDice = "Booster_Dice";

    // Registers the sprites (once per process), every template and the factory's tables.
    static void Register(engine::TemplateRegistry& templates, ItemFactory& factory);
    // Points a border generator at the border templates.
    static void Configure(GridBorderGenerator& generator);

    static std::string PieceTemplateName(ItemType type);
    static std::string BorderTemplateName(int type);
    // The settings the catalogue gives a type.
    static ItemSettings SettingsFor(ItemType type);

    static void RegisterSprites();
};

}  // namespace Quorvel
