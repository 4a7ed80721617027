#pragma once
// The named sprites of the program. Every sprite is generated from code on first request (or all
// at once with GenerateAll at start-up); game code adds its own with Register. Unknown names give
// a loud magenta "missing" sprite and one warning per name: never null, never a crash.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    // Makes the sprite; the atlas sets its name. An empty image counts as a failure (missing).
    using Generator = std::function<Sprite()>;

    // Stable pointer, valid for the rest of the program.
    static const Sprite* Get(std::string_view name);
    static bool Has(std::string_view name);
    // Adds or replaces a generator. Replacing one already generated regenerates it in place, so
    // pointers handed out before stay valid and show the new art.
    static void Register(std::string name, Generator generator);
    // Builds every registered sprite now.
    static void GenerateAll();
    static std::vector<std::string> Names();

    static const Sprite* Missing();
    static bool IsMissing(const Sprite* sprite) { return sprite == Missing(); }
};

}  // namespace engine
