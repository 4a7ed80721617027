#pragma once
// The game's clip list: a generated stand-in under every sound key the game plays, so a key is
// looked up by its exact name in the audio service's registry and never turned into a path.
#include <string>
#include <vector>

#include "engine/audio/ClipGenerator.h"

namespace Quorvel {

class GameSoundClips {
public:
    // The one music track of the game.
    static constexpr const char* kMusic = "music_game";

    // Every key the game plays, the music included: the keys callers name, the colour-block blast
    // keys "item_cube_1".."item_cube_5", the obstacle keys and the victory stars "star_collect_1".."3".
    static const std::vector<std::string>& Keys();

    // One recipe per key. Keys with a stock sound of the engine take it; the others get a short
    // burst whose kind and pitch come from a hash of the key, so every key sounds distinct.
    static engine::ClipManifest Manifest();
};

}  // namespace Quorvel
