#pragma once
// The board's tuning: icons, drawing orders, the group sizes that make specials, rocket and bomb
// reach and the fall speed. One shared instance is read by the board and its pieces. It ships as
// the asset "config/GameConfig.json"; sprites are named by their atlas names.
#include <array>
#include <string>

#include "engine/codec/Json.h"

namespace Quorvel {

struct GameConfig {
    static constexpr const char* kAssetPath = "config/GameConfig.json";

    // Normal icon of each colour block, in colour order.
    std::array<std::string, 6> blockIcons = {"block_blue", "block_red", "block_green",
                                             "block_yellow", "block_purple", "block_orange"};
    // Hint icons on blocks whose group would make a rocket, a bomb or a disco ball.
    std::string missleBlockIcon = "block_hint_rocket";
    std::string bombBlockIcon = "block_hint_bomb";
    std::string discoBallBlockIcon = "block_hint_disco";

    int items_zOrder_start = 10;
    int items_effects_zOrder_extra = 50;
    int rocketCreationChainMinCount = 5;
    int rocketCreationChainMaxCount = 6;
    float rocketLengthToGo = 20;
    float rocketSpeed = 7;
    int bombCreationChainMinCount = 7;
    int bombCreationChainMaxCount = 8;
    int discoBallCreationChainMinCount = 9;
    int discoBallCreationChainMaxCount = 200;
    int bombExplodeRange = 1;
    int doubleBombExplodeRange = 3;
    float itemMoveSpeedMultiplier = 0.7f;
    float anvilDropSpeed = 11;

    // Keys that are absent keep their default; a key of the wrong type keeps it too, with a warning.
    static GameConfig FromJson(const engine::codec::Json& json);
    // The shipped asset; the defaults, with an error logged, when it cannot be read.
    static GameConfig LoadAsset();
};

}  // namespace Quorvel
