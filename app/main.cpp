// The game's entry point: command line, window or headless, the frame loop.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvel";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quorvel";
    return "quorvel-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quorvel: a tile-blast puzzle game"};
    bool headless = false;
    long frames = -1;
    std::string dataDir = DefaultDataDir();
    uint32_t seed = 0;
    bool seedGiven = false;
    cli.add_flag("--headless", headless, "Run without a window or audio device, in fixed steps");
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the player's saved data lives");
    cli.add_option_function<uint32_t>("--seed", [&](uint32_t s) { seed = s; seedGiven = true; },
                                      "Seed of the game's random generator");
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("cannot create the data directory " + dataDir + ": " + ec.message());
        return 1;
    }
    engine::Random::InitState(seedGiven ? seed : static_cast<uint32_t>(std::time(nullptr)));

    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!headless) {
        window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE);
        if (!window) {
            engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return 1;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }

    {
        engine::World world;
        world.scenes().Register("Empty", [](engine::Scene&) {});
        world.scenes().LoadScene("Empty");
        auto last = std::chrono::steady_clock::now();
        for (long frame = 0; frames < 0 || frame < frames; ++frame) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev))
                if (ev.type == SDL_QUIT) world.RequestQuit();
            if (world.quitRequested()) break;
            if (headless) {
                world.Step(1.0 / world.time().targetFrameRate());
            } else {
                auto now = std::chrono::steady_clock::now();
                world.Step(std::chrono::duration<double>(now - last).count());
                last = now;
                SDL_SetRenderDrawColor(renderer, 24, 28, 48, 255);
                SDL_RenderClear(renderer);
                SDL_RenderPresent(renderer);
            }
        }
        world.NotifyApplicationQuit();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
