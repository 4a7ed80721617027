/*
 * Checks how the board's tuning values are read, once from the shipped asset and once from a short
 * JSON text. The first test pins the values the board plays with, and the second shows that
 * FromJson starts from defaults and replaces just the keys that are present with the right type.
 */
#include "game/board/GameConfig.h"

#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

TEST(GameConfigTest, TheShippedAssetHoldsTheBoardsTuning) {
    LogRecorder log;
    const GameConfig c = GameConfig::LoadAsset();
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(c.blockIcons[0], "block_blue");
    EXPECT_EQ(c.blockIcons[5], "block_orange");
    EXPECT_EQ(c.missleBlockIcon, "block_hint_rocket");
    EXPECT_EQ(c.items_zOrder_start, 10);
    EXPECT_EQ(c.items_effects_zOrder_extra, 50);
    // The chain ranges join without a gap, 5 to 6, 7 to 8, then 9 and up, so moving one limit
    // means moving its neighbour too.
    EXPECT_EQ(c.rocketCreationChainMinCount, 5);
    EXPECT_EQ(c.rocketCreationChainMaxCount, 6);
    EXPECT_EQ(c.bombCreationChainMinCount, 7);
    EXPECT_EQ(c.bombCreationChainMaxCount, 8);
    EXPECT_EQ(c.discoBallCreationChainMinCount, 9);
    EXPECT_EQ(c.discoBallCreationChainMaxCount, 200);
    EXPECT_FLOAT_EQ(c.rocketLengthToGo, 20);
    EXPECT_FLOAT_EQ(c.rocketSpeed, 7);
    EXPECT_EQ(c.bombExplodeRange, 1);
    EXPECT_EQ(c.doubleBombExplodeRange, 3);
    EXPECT_FLOAT_EQ(c.itemMoveSpeedMultiplier, 0.7f);
    EXPECT_FLOAT_EQ(c.anvilDropSpeed, 11);
}

TEST(GameConfigTest, AVariantChangesOnlyWhatItNames) {
    LogRecorder log;
    const GameConfig c = GameConfig::FromJson(*engine::codec::ParseJson(
        R"({"discoBallCreationChainMaxCount":10,"rocketSpeed":"fast","redBlockIcon":"x"})"));
    EXPECT_EQ(c.discoBallCreationChainMaxCount, 10);
    EXPECT_FLOAT_EQ(c.rocketSpeed, 7) << "a wrong type keeps the default";
    EXPECT_EQ(log.Warnings("rocketSpeed"), 1);
    // Icon slots are the block type minus 2: red is type 3 and lands in slot 1.
    EXPECT_EQ(c.blockIcons[1], "x");
    EXPECT_EQ(c.discoBallCreationChainMinCount, 9);
}

}  // namespace
}  // namespace Quorvel::testing
