#pragma once
// The board's way to the sound facade. Every request is announced first (a replay or a test can
// follow what the board asked for, before the facade's repeat filter), then handed to the
// registered facade with the board's 0.05 s minimum interval; without a facade nothing sounds.
#include <string>

#include "engine/core/Event.h"

namespace Quorvel {

class BoardSound {
public:
    static constexpr float kMinInterval = 0.05f;

    static void Play(const std::string& key);
    static engine::Event<const std::string&>& requested();
};

}  // namespace Quorvel
