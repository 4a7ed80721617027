#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    // No test opens a window or an audio device, run by ctest or by hand; a driver set in the
    // environment still wins.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on behaviour, not on log lines; keep the output readable.
    engine::Log::SetEnabled(false);
    return RUN_ALL_TESTS();
}
