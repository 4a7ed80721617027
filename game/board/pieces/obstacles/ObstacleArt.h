#pragma once
// The generated sprites of the obstacles: balloons, crates and layered crates, cherries, honey,
// eggs, lamps and the serial lamps' frame, locks, gem boxes, jelly, cage bars, honey jars, iron
// boxes and bubbles. Coloured kinds carry their colour's mark as the blocks do, so they can be
// told apart without colour. Registered once per process.
#include <string>

namespace Quorvel {

class ObstacleArt {
public:
    static void RegisterSprites();

    // Sprite names. `colour` is a block colour index 0-5 (Blue ... Orange), -1 for the plain kind.
    static std::string Balloon(int colour);
    static std::string Box(int colour);
    // Layer `step` of a crate that takes `steps` hits (2 or 3), outermost first.
    static std::string StepBox(int steps, int step);
    static std::string Egg(int colour);
    static std::string SerialFrame(const std::string& piece);
};

}  // namespace Quorvel
