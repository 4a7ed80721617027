#pragma once
// What a piece template says about its pieces, known before one is made: the board needs the
// footprint of a type to find room for it.
#include <string>

namespace Quorvel {

struct ItemSettings {
    int width = 1, height = 1;
    bool fillSpace = true;
    bool staticObject = false;
    bool blockingObject = false;
    bool collectable = true;
    bool explodable = true;
    bool hasGoalCollectEffect = false;
    std::string explodePrefab;       // effect template names, empty for none
    std::string changeEffectPrefab;
};

// A type's entry in the factory: the template that builds the piece and its settings.
struct ItemPrefab {
    std::string templateName;
    ItemSettings settings;
};

}  // namespace Quorvel
