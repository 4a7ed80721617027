// The game's entry point: command line, window or headless, the frame loop.
#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "game/board/BoardRandom.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/StartupErrorScene.h"
#include "game/sdkhost/StreamingAssets.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/SaveProblemNotice.h"
#if defined(QUORVEL_SDK_STANDIN)
#include "sdk/standin/KelmBridgeStandin.h"
#endif

namespace {

using engine::Vec2;

// ---- scenes ----

// Registers every scene the program can open and returns the one it starts with.
std::string RegisterScenes(engine::World& world) {
    Quorvel::RegisterGameScenes(world);
    // The toast overlay lives for the whole run, from before the first scene.
    Quorvel::FloatingTextManager::Bootstrap();
    return Quorvel::FirstSceneName();
}

// ---- command line ----

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until quit
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string screenshot;
    std::vector<long> screenshotAt;
    std::string inputFile;
    int width = 540, height = 960;
};

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvel";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quorvel";
    return "quorvel-data";
}

// shot.png at frame 120 -> shot-120.png (the number goes before the extension).
std::string NumberedPath(const std::string& path, long frame) {
    std::filesystem::path p(path);
    std::string stem = p.stem().string() + "-" + std::to_string(frame);
    return (p.parent_path() / (stem + p.extension().string())).string();
}

// Checks that the options make sense together; an empty string when they do.
std::string Validate(const Options& o) {
    if (!o.screenshotAt.empty() && o.screenshot.empty()) return "--screenshot-at needs --screenshot FILE";
    for (long f : o.screenshotAt) {
        if (f < 1) return "--screenshot-at frames start at 1, got " + std::to_string(f);
        if (o.frames >= 0 && f > o.frames)
            return "--screenshot-at " + std::to_string(f) + " is after the last frame (" + std::to_string(o.frames) + ")";
    }
    return {};
}

std::optional<std::vector<engine::InputScriptEvent>> LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("cannot read the input script " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto events = engine::ParseInputScript(text.str(), error);
    if (!events) engine::Log::Error("input script " + path + ": " + error);
    return events;
}

// ---- input ----

// Script events are in UI reference units (1080 x 1920, top-left origin).
void QueueScriptedInput(const std::vector<engine::InputScriptEvent>& events, size_t& next, int64_t frame) {
    float sx = engine::Screen::width() / 1080.0f, sy = engine::Screen::height() / 1920.0f;
    for (; next < events.size() && events[next].frame <= frame; ++next) {
        const auto& e = events[next];
        Vec2 p{e.x * sx, e.y * sy};
        switch (e.kind) {
            case engine::InputScriptEvent::Kind::Down: engine::Input::QueuePointerDown(p); break;
            case engine::InputScriptEvent::Kind::Up: engine::Input::QueuePointerUp(p); break;
            case engine::InputScriptEvent::Kind::Move: engine::Input::QueuePointerMove(p); break;
            case engine::InputScriptEvent::Kind::Back: engine::Input::QueueBack(); break;
        }
    }
}

// Turns SDL's events into the engine's: one primary pointer from the mouse or the first finger,
// the back key, typed text, and the window's state.
class PlatformEvents {
public:
    PlatformEvents(engine::World& world, SDL_Window* window, engine::RenderDevice& device)
        : world_(world), window_(window), device_(device) {}

    void Pump() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) Handle(ev);
        FlushMove();
    }

private:
    void Handle(const SDL_Event& ev) {
        using engine::Input;
        switch (ev.type) {
            case SDL_QUIT: world_.RequestQuit(); break;
            case SDL_WINDOWEVENT: Window(ev.window); break;
            case SDL_APP_WILLENTERBACKGROUND: Pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: Pause(false); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                FlushMove();
                if (ev.type == SDL_MOUSEBUTTONDOWN) Input::QueuePointerDown(FromWindow(ev.button.x, ev.button.y));
                else Input::QueuePointerUp(FromWindow(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) pendingMove_ = FromWindow(ev.motion.x, ev.motion.y);
                break;
            case SDL_FINGERDOWN:
                if (fingerDown_) break;  // one finger plays; others are ignored until it lifts
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                FlushMove();
                Input::QueuePointerDown(FromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && finger_ == ev.tfinger.fingerId) pendingMove_ = FromTouch(ev.tfinger.x, ev.tfinger.y);
                break;
            case SDL_FINGERUP:
                if (!fingerDown_ || finger_ != ev.tfinger.fingerId) break;
                fingerDown_ = false;
                FlushMove();
                Input::QueuePointerUp(FromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_KEYDOWN:
                switch (ev.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK: Input::QueueBack(); break;
                    case SDLK_BACKSPACE: Input::QueueEditKey(engine::EditKey::Backspace); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: Input::QueueEditKey(engine::EditKey::Return); break;
                    default: break;
                }
                break;
            case SDL_TEXTINPUT: Input::QueueText(ev.text.text); break;
            default: break;
        }
    }

    void Window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: engine::Screen::SetSize(device_.width(), device_.height()); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: world_.NotifyApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: world_.NotifyApplicationFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: Pause(true); break;
            case SDL_WINDOWEVENT_RESTORED: Pause(false); break;
            default: break;
        }
    }

    void Pause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        world_.NotifyApplicationPause(paused);
        // A phone may end a paused app without warning: make what the game stored durable now.
        if (paused && engine::PreferenceStore::HasCurrent()) engine::PreferenceStore::Current().Flush();
    }

    void FlushMove() {
        if (pendingMove_) engine::Input::QueuePointerMove(*pendingMove_);
        pendingMove_.reset();
    }

    // Mouse positions are in window points; the renderer may have more pixels (high density).
    Vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        return {x * static_cast<float>(device_.width()) / std::max(ww, 1),
                y * static_cast<float>(device_.height()) / std::max(wh, 1)};
    }
    // Touch positions are fractions of the window.
    Vec2 FromTouch(float x, float y) const { return {x * device_.width(), y * device_.height()}; }

    engine::World& world_;
    SDL_Window* window_;
    engine::RenderDevice& device_;
    std::optional<Vec2> pendingMove_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool paused_ = false;
};

// ---- the run ----

// With a startup error the run shows only that error, in a box, instead of the game.
int Run(const Options& o, SDL_Window* window, engine::RenderDevice& device,
        const std::vector<engine::InputScriptEvent>& script, const std::string& startupError) {
    engine::World world;
    engine::RenderPipeline pipeline;
    pipeline.Install(world, device);
    engine::AppServices::SetQuitHandler([&world] { world.RequestQuit(); });
    // Scenes with an event system advance Input themselves; without one the frame still must.
    auto advanceInput = world.onInput.Connect([] {
        if (!engine::EventSystem::current()) engine::Input::BeginFrame();
    });
    PlatformEvents events(world, window, device);
    // Headless, config files are read at once: a worker's read would end in a frame that depends
    // on the machine's load.
    if (o.headless) Quorvel::StreamingAssets::reader = Quorvel::StreamingAssets::ReadNow;
#if defined(QUORVEL_SDK_STANDIN)
    // Headless, the stand-in SDK has no thread: its steps run here, at the start of each frame,
    // on a clock that follows the frames, so the gate opens at the same frame on any machine.
    struct { std::weak_ptr<YaravoSDK::Standin::KelmBridgeStandin> seen; int64_t clockMs = 0; } pump;
    auto pumpStandin = world.onInput.Connect([&world, &o, &pump] {
        if (!o.headless) return;
        auto standin = YaravoSDK::Standin::KelmBridgeStandin::Latest();
        if (!standin) return;
        const auto due = static_cast<int64_t>(world.time().unscaledTime() * 1000.0 + 0.5);
        // A new instance's clock starts when it is first seen here.
        if (pump.seen.lock() != standin) pump = {standin, due};
        if (due > pump.clockMs) standin->AdvanceClock(due - pump.clockMs);
        pump.clockMs = std::max(pump.clockMs, due);
        standin->Pump();
    });
#endif

    // Generating everything now keeps the first frames free of hitches.
    engine::SpriteAtlas::GenerateAll();
    std::string first = RegisterScenes(world);
    if (!startupError.empty()) {
        Quorvel::RegisterStartupErrorScene(world, startupError);
        first = Quorvel::kStartupErrorSceneName;
    }
    if (!world.scenes().LoadScene(first)) {
        engine::Log::Error("the first scene '" + first + "' is not registered");
        return 1;
    }

    std::set<long> shotFrames(o.screenshotAt.begin(), o.screenshotAt.end());
    bool lastFrameShot = !o.screenshot.empty() && o.screenshotAt.empty();
    size_t nextScripted = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();

    while (!world.quitRequested()) {
        int64_t frame = world.time().frameCount() + 1;
        if (o.frames >= 0 && frame > o.frames) break;
        events.Pump();
        if (world.quitRequested()) break;
        QueueScriptedInput(script, nextScripted, frame);
        if (shotFrames.erase(frame)) pipeline.CaptureNextFrame(NumberedPath(o.screenshot, frame));
        if (lastFrameShot && frame == o.frames) {
            pipeline.CaptureNextFrame(o.screenshot);
            lastFrameShot = false;
        }

        double step = 1.0 / std::max(1, world.time().targetFrameRate());
        auto start = Clock::now();
        if (o.headless) {
            world.Step(step);
        } else {
            world.Step(std::chrono::duration<double>(start - last).count());
            last = start;
            // Cap at the target rate: sleep away what is left of this frame's share.
            auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
            std::this_thread::sleep_until(due);
        }
    }

    // Quit before a set frame count (or none was set): the picture is of how the run ended.
    if (lastFrameShot) {
        pipeline.CaptureNextFrame(o.screenshot);
        pipeline.Render();
    }
    for (long f : shotFrames) engine::Log::Warning("the run ended before frame " + std::to_string(f) + "; no screenshot");
    // Scripted runs check where the player ended up.
    if (const engine::Scene* scene = world.scenes().activeScene())
        engine::Log::Info("stopped in scene \"" + scene->name() + "\"");
    world.NotifyApplicationQuit();
    engine::AppServices::SetQuitHandler(nullptr);
    return pipeline.failedCaptures() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quorvel: a tile-blast puzzle game"};
    Options o;
    o.dataDir = DefaultDataDir();
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, in fixed steps");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Where the player's saved data lives");
    cli.add_option_function<uint32_t>("--seed", [&](uint32_t s) { o.seed = s; }, "Seed of the game's random generator and of the boards it deals");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (or those of --screenshot-at) as PNG");
    cli.add_option("--screenshot-at", o.screenshotAt, "Frames to capture, e.g. 1,60,120 (FILE-<frame>.png)")
        ->delimiter(',');
    cli.add_option("--input", o.inputFile, "Scripted pointer input to replay")->check(CLI::ExistingFile);
    cli.add_option("--width", o.width, "Window or frame width in pixels")->check(CLI::Range(16, 8192));
    cli.add_option("--height", o.height, "Window or frame height in pixels")->check(CLI::Range(16, 8192));
    CLI11_PARSE(cli, argc, argv);

    if (std::string why = Validate(o); !why.empty()) {
        engine::Log::Error(why);
        return 2;
    }
    std::vector<engine::InputScriptEvent> script;
    if (!o.inputFile.empty()) {
        auto loaded = LoadInputScript(o.inputFile);
        if (!loaded) return 2;
        script = std::move(*loaded);
    }

    // One copy of the game per data folder: a second one would overwrite the first one's progress.
    engine::DataDirectory dataDir(o.dataDir);
    std::string startupError, lockError;
    switch (dataDir.Lock(lockError)) {
        case engine::DataDirectory::LockResult::Taken: break;
        case engine::DataDirectory::LockResult::HeldByAnother:
            engine::Log::Error("another copy of the game is running on the data folder " + o.dataDir +
                               "; this copy stops and leaves it alone");
            startupError = "Another copy of Quorvel is already running with this data folder. Close it, then start the "
                           "game again.";
            break;
        case engine::DataDirectory::LockResult::Unavailable:
            engine::Log::Warning("the data folder " + o.dataDir + " cannot be locked: " + lockError);
            break;
    }
    if (startupError.empty()) {
        auto opened = dataDir.OpenPreferenceStore("prefs.db", std::time(nullptr));
        using Outcome = engine::DataDirectory::StoreOutcome;
        if (opened.outcome == Outcome::DamagedMovedAside)
            Quorvel::SaveProblemNotice::Report(Quorvel::SaveProblemNotice::Problem::Unreadable,
                                               opened.keptCopy.filename().string());
        else if (opened.outcome == Outcome::NotSaving)
            Quorvel::SaveProblemNotice::Report(Quorvel::SaveProblemNotice::Problem::NotSaving);
        engine::PreferenceStore::SetCurrent(std::move(opened.store));
        // The desktop records reminders beside the player's data, where the next run finds them.
        engine::LocalNotifications::SetBackend(std::make_unique<engine::DesktopNotificationBackend>(
            dataDir.path() / engine::DesktopNotificationBackend::kFileName));
    } else {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
    }
#if defined(QUORVEL_SDK_STANDIN)
    // Development builds answer the SDK bridge with the desktop stand-in; it keeps its accounts
    // in a folder of its own ($QUORVEL_SDK_STANDIN_DIR), apart from the player's data.
    YaravoSDK::Standin::StandinOptions standin;
    standin.manualPump = o.headless;
    if (!YaravoSDK::Standin::KelmBridgeStandin::Install(standin)) return 1;
#endif
    engine::Random::InitState(o.seed ? *o.seed : static_cast<uint32_t>(std::time(nullptr)));
    // Level loading reseeds the board from the clock; with a seed it reseeds from a count that
    // starts there, so a replayed script meets the same boards.
    if (o.seed) Quorvel::BoardRandom::SetClockSeedSource([next = *o.seed]() mutable { return next++; });

    if (o.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Touch comes as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    SDL_Window* window = nullptr;
    std::unique_ptr<engine::RenderDevice> device;
    if (o.headless) {
        device = engine::RenderDevice::CreateHeadless(o.width, o.height);
    } else {
        window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        else device = engine::RenderDevice::CreateForWindow(window);
        float dpi = 0;
        if (window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0)
            engine::Screen::SetDpi(dpi);
    }

    int status = 1;
    if (device) {
        engine::Screen::SetSize(device->width(), device->height());
        status = Run(o, window, *device, script, startupError);
        if (!startupError.empty()) status = 3;
    }
    device.reset();
    if (window) SDL_DestroyWindow(window);
    if (!engine::PreferenceStore::Current().Flush() && status == 0) status = 1;
    IMG_Quit();
    SDL_Quit();
    return status;
}
