#pragma once
// The generated sprites of the goal producers and collectibles: balloon thrower, fish, magician
// hat and carrot, potato farm and potato, ball boxes and their balls, bowling lane, pins and ball,
// and the bears. Coloured balls and boxes carry their colour's mark, so they can be told apart
// without colour. Registered once per process.
#include <string>

namespace Quorvel {

class SpawnerArt {
public:
    static void RegisterSprites();

    // Sprite names; `colour` is a block colour index 0-5 (Blue ... Orange).
    static std::string Ball(int colour);
    static std::string ColouredBallBox(int colour);
    static std::string Bear(int variant, bool big);
    static constexpr int kBearVariants = 3;
};

}  // namespace Quorvel
