#pragma once
// A level's tutorial as its level file holds it under "tutorial": an id, compared with the one
// saved when the player last finished a tutorial, and the steps in order. Each key is read with
// its type checked; a missing key or one of another type keeps its default, so no level text can
// make the reading fail.
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"

namespace Quorvel {

struct TutorialInfo {
    enum class TutorialType : int {
        None = 0,
        ClickOnScreen = 1,
        ShowGoal = 2,
        ClickOnHammer = 3,
        ClickOnAnvil = 4,
        ClickOnBoxingGlove = 5,
        ClickOnDice = 6,
        ClickOnItems = 7,
    };

    struct Position {
        float x = 0, y = 0;
    };
    struct ItemPosition {
        int x = 0, y = 0;
        bool operator==(const ItemPosition&) const = default;
    };

    struct TutorialStep {
        std::string name;
        std::string description;
        Position windowPosition;
        TutorialType type = TutorialType::None;
        // Cells to highlight; absent when the step lists none.
        std::optional<std::vector<ItemPosition>> items;
        bool showHand = false;
        Position handPosition;
        bool showArrow = false;
        Position arrowPosition;
        float arrowRotation = 0;

        bool IsToolStep() const { return type >= TutorialType::ClickOnHammer && type <= TutorialType::ClickOnDice; }
    };

    int id = 0;
    std::vector<TutorialStep> steps;

    // The record under a level file's "tutorial" value. `levelNum` labels the log lines that name
    // a key of the wrong type.
    static TutorialInfo FromJson(const engine::codec::Json& record, int levelNum = 0);
};

}  // namespace Quorvel
