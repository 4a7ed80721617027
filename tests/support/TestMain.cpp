#include <gtest/gtest.h>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on behaviour, not on log lines; keep the output readable.
    engine::Log::SetEnabled(false);
    return RUN_ALL_TESTS();
}
