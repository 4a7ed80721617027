// libFuzzer target for the level loader: any text, loaded as a level file into a board that then
// runs its passes for a while. A crash, a sanitizer report or a board that never comes to rest
// (checked against a generous frame limit) is a finding; inputs that found one are kept in
// fuzz/corpus/levels/ (or as fixtures in tests/fixtures/levels/) and replayed by every run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/codec/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/ItemGrid.h"

namespace {

struct Harness {
    Harness() {
        engine::Log::SetEnabled(false);
        world.time().setMaximumDeltaTime(100);
        world.scenes().Register("Board", [](engine::Scene&) {});
        world.scenes().LoadScene("Board");
        grid = &Quorvel::BoardSetup::Build(world.CreateObject("Board"), Quorvel::GameConfig{});
        Quorvel::BoardRandom::SetClockSeedSource([] { return 1u; });
    }
    engine::World world;
    Quorvel::ItemGrid* grid = nullptr;
};

Harness& Board() {
    static Harness h;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = Board();
    auto json = engine::codec::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) return 0;
    Quorvel::BoardRandom::Seed(7);
    h.grid->LoadLevel(1, *json);
    // The longest cascade a board plays by design is a rainbow of rockets on the largest board:
    // up to 260 placed rockets set off 0.4 s apart, about two minutes. Three minutes of play
    // time without coming to rest is a board that never will.
    constexpr int kFrameLimit = 180 * 120;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        h.world.Step(1.0 / 120);
        if (!h.grid->processingItems && h.grid->IsBoardUnlocked() && h.world.tweens().activeCount() == 0) return 0;
    }
    std::abort();  // the board stayed locked
}
