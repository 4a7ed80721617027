#include "game/home/QuitWindow.h"

#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/shell/Window.h"

namespace Quorvel {

void QuitWindow::Quit() {
    // Without an app loop (headless runs, tests) the world's own flag ends the run.
    if (!engine::AppServices::RequestQuit()) engine::World::Current().RequestQuit();
}

void QuitWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
