#pragma once
// The templates of the three booster effects (hammer, anvil, boxing glove), drawn with generated
// sprites, and the factory entries that name them.
#include "engine/core/Templates.h"

namespace Quorvel {

class ItemFactory;

class BoosterCatalogue {
public:
    static constexpr const char* kHammer = "Booster_Hammer";
    static constexpr const char* kAnvil = "Booster_Anvil";
    static constexpr const char* kBoxingGlove = "Booster_BoxingGlove";
    static constexpr int kArmJoints = 14;
    static constexpr int kOrder = 210;

    static void Register(engine::TemplateRegistry& templates, ItemFactory& factory);
};

}  // namespace Quorvel
