/*
 * Repeats weighted draws and checks the returned index, including lists with nothing to draw.
 */
#include "game/shell/RandomNumberByPercent.h"

#include <gtest/gtest.h>

namespace Quorvel {
namespace {

TEST(RandomNumberByPercentTest, DrawsOnlyFromFilledSlots) {
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomNumberByPercent::GetNumberByPercents({100, 50}), 0) << "the table is full after index 0";
        // The weights add up to only 10, yet index 2 comes back each time: the draw covers the
        // filled part, not a full hundred.
        EXPECT_EQ(RandomNumberByPercent::GetNumberByPercents({0, 0, 10}), 2);
        const int32_t pick = RandomNumberByPercent::GetNumberByPercents({30, 70});
        EXPECT_TRUE(pick == 0 || pick == 1);
    }
    // Nothing to draw from: 0 without touching the generator's range.
    EXPECT_EQ(RandomNumberByPercent::GetNumberByPercents({}), 0);
    EXPECT_EQ(RandomNumberByPercent::GetNumberByPercents({0, -5}), 0);
}

}  // namespace
}  // namespace Quorvel
