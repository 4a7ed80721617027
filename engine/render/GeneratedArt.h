#pragma once
// The art the engine ships, drawn from code at start-up: blocks (each colour with its own glyph,
// so colour-blind players can tell them apart), boosters, icons, panels, buttons, bars and the
// white shapes that tinted drawing and particles use. No image file is read.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class GeneratedArt {
public:
    // Block pixels per side; sprites use as many pixels per world unit, so a block is one unit.
    static constexpr int kBlockPixels = 128;
    static constexpr std::array<const char*, 6> kBlockColours = {"blue", "red", "green", "yellow", "purple", "orange"};

    // The main tint of a block colour (for particles and UI that match a block); white if unknown.
    static Color BlockColor(std::string_view colour);

    // Every built-in sprite by name, for the atlas to register.
    static std::vector<std::pair<std::string, SpriteAtlas::Generator>> BuiltIns();
};

}  // namespace engine
