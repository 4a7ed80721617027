#pragma once
// The authored data of the goal producers and collectibles: balloon thrower, fish, magician hat
// and its carrot, potato farm and its potato, the ball boxes, bowling and the bowling ball, the
// bears, and the flying balloon and bubble they throw. Each template is drawn with generated
// sprites and carries its kind's settings. Registering fills the world's template registry and
// the factory's tables.
#include "engine/core/Templates.h"
#include "game/board/ItemSettings.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class ItemFactory;

class SpawnerCatalogue {
public:
    static constexpr const char* kLeftSideBalloon = "Thrown_Balloon_Left";
    static constexpr const char* kRightSideBalloon = "Thrown_Balloon_Right";
    static constexpr const char* kFlyingBubble = "Thrown_Bubble";
    static constexpr const char* kBearSound = "item_bear_pick";
    static constexpr const char* kFarmSound = "item_potatofarm_blast";

    static void Register(engine::TemplateRegistry& templates, ItemFactory& factory);
    // The settings the catalogue gives one of its types (footprint, falling or not, hits).
    static ItemSettings SettingsFor(ItemType type);
    // Every type this catalogue has a template for.
    static bool Covers(ItemType type);
};

}  // namespace Quorvel
