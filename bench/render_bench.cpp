// What drawing a board, and a board under a match screen's UI, costs on the software renderer
// (the headless path tests and screenshots use), against the floor of a frame that only clears
// and presents. Each runs with the device's direct pixel path off (everything through SDL's
// software blitters) and on, so the gain stays measured.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BoardScene.h"
#include "engine/core/World.h"
#include "engine/codec/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardHooks.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace {

using benchscene::kHeight;
using benchscene::kWidth;

std::unique_ptr<engine::RenderDevice> MakeDevice(const benchmark::State& state) {
    auto device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    device->SetDirectPixels(state.range(0) != 0);
    return device;
}

// Seconds per bare frame, measured outside the benchmark loop so the others can report a ratio.
double BareFrameSeconds(engine::RenderDevice& device) {
    constexpr int kFrames = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        device.BeginFrame({0.1f, 0.1f, 0.2f});
        device.Present();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

// Times pipeline frames. The first two are left out: they make the textures, and the scaled
// copies of what is drawn again in a second frame.
void TimeFrames(benchmark::State& state, engine::RenderPipeline& pipeline, engine::RenderDevice& device) {
    pipeline.Render();
    pipeline.Render();
    double bare = BareFrameSeconds(device);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) pipeline.Render();
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["draw_calls"] = pipeline.lastFrameDrawCalls();
    state.counters["bare_us"] = bare * 1e6;
    state.counters["x_bare"] = perFrame / bare;
}

void RegisterBoard(engine::World& world) {
    world.scenes().Register("Board", benchscene::BuildBoard);
    world.scenes().LoadScene("Board");
}

void BM_BareFrame(benchmark::State& state) {
    auto device = MakeDevice(state);
    for (auto _ : state) {
        device->BeginFrame({0.1f, 0.1f, 0.2f});
        device->Present();
    }
}
BENCHMARK(BM_BareFrame)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Board9x9(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    auto device = MakeDevice(state);
    engine::World world;
    RegisterBoard(world);
    engine::RenderPipeline pipeline;
    pipeline.Install(world, *device);
    TimeFrames(state, pipeline, *device);
}
BENCHMARK(BM_Board9x9)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A match screen's UI drawn the way the canvas draws it: nine-sliced panels, buttons and bars,
// icons shrunk from their generated size, and text drawn 1:1 (some of it tinted).
struct UiDraw {
    const char* sprite;
    SDL_FRect rect;
    bool sliced = false;
    float borderScale = 1;
    engine::Color tint{1, 1, 1, 1};
};

const engine::Color kBadge{0.9f, 0.2f, 0.2f, 1}, kDim{1, 1, 1, 0.6f};

const std::vector<UiDraw>& UiDraws() {
    static const std::vector<UiDraw> draws = {
        // Currency row.
        {"panel", {10, 6, 150, 34}, true, 0.5f},
        {"coin", {12, 6, 34, 34}},
        {"plus", {130, 10, 26, 26}},
        {"panel", {175, 6, 150, 34}, true, 0.5f},
        {"heart", {177, 6, 34, 34}},
        {"gear", {490, 2, 40, 40}},
        // Goals, progress and moves.
        {"panel", {10, 50, 520, 150}, true},
        {"panel", {24, 70, 230, 108}, true, 0.75f},
        {"panel", {400, 70, 116, 108}, true, 0.75f},
        {"block_red", {40, 96, 52, 52}},
        {"block_blue", {110, 96, 52, 52}},
        {"block_green", {180, 96, 52, 52}},
        {"bar_bg", {270, 90, 116, 28}, true, 0.9f},
        {"bar_fill", {272, 92, 80, 24}, true, 0.8f},
        {"star", {275, 130, 30, 30}},
        {"star", {310, 130, 30, 30}},
        {"star_empty", {345, 130, 30, 30}, false, 1, kDim},
        // Boosters, each with its count badge.
        {"button_blue", {20, 780, 110, 90}, true, 0.7f},
        {"button_blue", {150, 780, 110, 90}, true, 0.7f},
        {"button_blue", {280, 780, 110, 90}, true, 0.7f},
        {"button_grey", {410, 780, 110, 90}, true, 0.7f},
        {"hammer", {45, 790, 60, 60}},
        {"anvil", {175, 790, 60, 60}},
        {"glove", {305, 790, 60, 60}},
        {"dice", {435, 790, 60, 60}, false, 1, kDim},
        {"circle", {108, 772, 28, 28}, false, 1, kBadge},
        {"circle", {238, 772, 28, 28}, false, 1, kBadge},
        {"circle", {368, 772, 28, 28}, false, 1, kBadge},
        {"circle", {498, 772, 28, 28}, false, 1, kBadge},
        // Pieces legend and navigation along the bottom.
        {"arrow_left", {14, 900, 44, 44}},
        {"arrow_right", {482, 900, 44, 44}},
        {"crown", {70, 902, 40, 40}},
        {"close", {120, 902, 40, 40}},
        {"check", {170, 902, 40, 40}},
        {"lock", {220, 902, 40, 40}},
        {"lock", {270, 902, 40, 40}, false, 1, kDim},
        {"box", {320, 902, 40, 40}},
        {"bomb", {370, 902, 40, 40}},
        {"rocket_h", {420, 902, 40, 40}},
        {"rocket_v", {440, 250, 40, 40}, false, 1, kDim},
    };
    return draws;
}

struct UiText {
    const char* text;
    float x, y;
    engine::Color tint;
};

const std::vector<UiText>& UiTexts() {
    static const std::vector<UiText> texts = {
        {"1250", 50, 10, {1, 0.85f, 0.3f, 1}},
        {"5", 215, 10, {1, 1, 1, 1}},
        {"Full", 240, 10, {0.8f, 0.9f, 1, 1}},
        {"Level 12", 200, 52, {1, 1, 1, 1}},
        {"Moves", 416, 80, {0.8f, 0.9f, 1, 1}},
        {"25", 436, 116, {1, 1, 1, 1}},
        {"1", 115, 772, {1, 1, 1, 1}},
        {"2", 245, 772, {1, 1, 1, 1}},
        {"3", 375, 772, {1, 1, 1, 1}},
        {"0", 505, 772, {1, 1, 1, 1}},
    };
    return texts;
}

// White text, as labels render it before their colour tints it; empty when the font is missing.
std::vector<engine::Sprite> MakeTextSprites() {
    std::vector<engine::Sprite> out;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return out;
    TTF_Font* font = TTF_OpenFont(QUORVEL_FONT_DIR "/DejaVuSans-Bold.ttf", 24);
    if (!font) return out;
    for (const UiText& t : UiTexts()) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, t.text, SDL_Color{255, 255, 255, 255});
        if (!rendered) break;
        engine::Sprite s;
        s.image.reset(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        SDL_FreeSurface(rendered);
        if (!s.image) break;
        s.rect = {0, 0, s.image->w, s.image->h};
        out.push_back(std::move(s));
    }
    TTF_CloseFont(font);
    if (out.size() != UiTexts().size()) out.clear();
    return out;
}

void BM_BoardPlusUi(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    std::vector<engine::Sprite> texts = MakeTextSprites();
    if (texts.empty()) {
        state.SkipWithError("cannot render the UI text (DejaVu font or SDL_ttf missing)");
        return;
    }
    auto device = MakeDevice(state);
    engine::World world;
    RegisterBoard(world);
    engine::RenderPipeline pipeline;
    pipeline.Install(world, *device);
    engine::Connection ui = pipeline.overlay.Connect([&texts](engine::RenderDevice& d) {
        for (const UiDraw& u : UiDraws()) {
            const engine::Sprite& s = *engine::SpriteAtlas::Get(u.sprite);
            if (u.sliced) d.DrawSpriteSliced(s, u.rect, u.tint, u.borderScale);
            else d.DrawSprite(s, u.rect, 0, u.tint);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const UiText& t = UiTexts()[i];
            SDL_FRect at{t.x, t.y, static_cast<float>(texts[i].rect.w), static_cast<float>(texts[i].rect.h)};
            d.DrawSprite(texts[i], at, 0, t.tint);
        }
    });
    TimeFrames(state, pipeline, *device);
    state.counters["ui_draws"] = static_cast<double>(UiDraws().size() + texts.size());
}
BENCHMARK(BM_BoardPlusUi)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The heaviest frame a match draws: a rainbow (two disco balls tapped together) going off on a full
// 9 x 9 board of the game's own pieces, under the match UI with three goal icons flying to the panel and
// the score and moves counters stepping (their text made again every frame). Each iteration
// plays the whole rainbow until the board rests; max_ms is its heaviest frame (step and draw),
// x_bare that frame against a bare one.
void BM_HeaviestMatchFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    std::vector<engine::Sprite> texts = MakeTextSprites();
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(QUORVEL_FONT_DIR "/DejaVuSans-Bold.ttf", 24) : nullptr;
    if (texts.empty() || !font) {
        state.SkipWithError("cannot render the UI text (DejaVu font or SDL_ttf missing)");
        return;
    }
    auto device = MakeDevice(state);
    const double bare = BareFrameSeconds(*device);
    std::string level = R"({"level":30,"width":9,"height":9,"moves":30,"points":[1,2,3],"cells":[)";
    for (int i = 0; i < 81; ++i) level += std::string(i ? "," : "") + (i == 40 ? "11" : i == 49 ? "12" : "0");
    level += "]}";
    double heaviest = 0, total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        engine::World world;
        world.time().setMaximumDeltaTime(100);
        engine::Camera* camera = nullptr;
        world.scenes().Register("Match", [&camera](engine::Scene& s) {
            camera = &s.CreateObject("Camera").AddComponent<engine::Camera>();
            camera->orthographicSize = 9.6f / (2.0f * kWidth / kHeight);
        });
        world.scenes().LoadScene("Match");
        Quorvel::BoardRandom::Seed(5);
        Quorvel::ItemGrid& grid = Quorvel::BoardSetup::Build(world.CreateObject("Board"), Quorvel::GameConfig{});
        grid.LoadLevel(30, *engine::codec::ParseJson(level));
        // The board fills the width, its centre cell in the middle of the screen.
        if (const Quorvel::Item* centre = grid.GetCell(4, 4)->content(); centre && camera) {
            const engine::Vec3 at = centre->transform().position();
            camera->transform().setPosition({at.x, at.y, camera->transform().position().z});
        }
        Quorvel::BoardHooks::IsMatchStarted = [] { return true; };
        world.Step(1.0 / 120);
        if (Quorvel::Item* ball = grid.GetCell(4, 4)->content(); !ball || !ball->OnClick()) {
            state.SkipWithError("the two disco balls did not merge");
            break;
        }
        engine::RenderPipeline pipeline;
        pipeline.Install(world, *device);
        int64_t frame = 0;
        engine::Connection ui = pipeline.overlay.Connect([&](engine::RenderDevice& d) {
            for (const UiDraw& u : UiDraws()) {
                const engine::Sprite& sp = *engine::SpriteAtlas::Get(u.sprite);
                if (u.sliced) d.DrawSpriteSliced(sp, u.rect, u.tint, u.borderScale);
                else d.DrawSprite(sp, u.rect, 0, u.tint);
            }
            for (size_t i = 0; i < texts.size(); ++i) {
                const UiText& t = UiTexts()[i];
                d.DrawSprite(texts[i], {t.x, t.y, static_cast<float>(texts[i].rect.w), static_cast<float>(texts[i].rect.h)}, 0, t.tint);
            }
            // Goal icons on their way from the board to the panel.
            for (int k = 0; k < 3; ++k) {
                const float f = static_cast<float>((frame + 20 * k) % 60) / 60.0f;
                d.DrawSprite(*engine::SpriteAtlas::Get("block_blue"), SDL_FRect{270 - 200 * f, 500 - 400 * f, 52, 52}, 0, engine::Color{1, 1, 1, 1});
            }
            // The score and the moves left, stepping: their text is made again each frame.
            for (const auto& [value, x, y] : {std::tuple{1250 + 10 * frame, 200.0f, 160.0f}, std::tuple{30 - frame / 60, 436.0f, 140.0f}}) {
                const std::string label = std::to_string(value);
                SDL_Surface* made = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
                if (!made) continue;
                engine::Sprite counter;
                counter.image.reset(SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
                SDL_FreeSurface(made);
                counter.rect = {0, 0, counter.image->w, counter.image->h};
                d.DrawSprite(counter, SDL_FRect{x, y, static_cast<float>(counter.rect.w), static_cast<float>(counter.rect.h)}, 0, engine::Color{1, 1, 1, 1});
            }
        });
        for (; frame < 2400; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(1.0 / 120);  // the pipeline draws in the world's render phase
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The first three frames make the textures and scaled copies every later frame reuses.
            if (frame >= 3) heaviest = std::max(heaviest, took), total += took, ++frames;
            if (frame > 10 && !grid.processingItems && grid.IsBoardUnlocked() && world.tweens().activeCount() == 0) break;
        }
        pipeline.Uninstall();
        Quorvel::BoardHooks::IsMatchStarted = nullptr;
    }
    TTF_CloseFont(font);
    state.counters["max_ms"] = heaviest * 1e3;
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) * 1e3 : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["bare_us"] = bare * 1e6;
    state.counters["x_bare"] = heaviest / bare;
}
BENCHMARK(BM_HeaviestMatchFrame)->ArgName("direct")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
