/*
 * Reads the wallet once at Start and either fills the progress bar or, at the full count, closes
 * the dialog again.
 */
#include "game/home/StarChestWindow.h"

#include "engine/time/Routine.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

void StarChestWindow::Start() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int32_t stars = wallet ? wallet->GetResourceValue(ResourceType::Star) : 0;
    // The wallet includes stars still in flight, which StarChestButton leaves out, so a chest that
    // shows too few can open this dialog and yet enough are found here.
    if (stars >= Game_Config::StarChest_StarCount) {
        // A dialog refuses to close in its first frame, so the close waits one.
        StartRoutine(CloseNextFrame());
        return;
    }
    if (AnimatedProgressBox* bar = ProgressBox.get()) {
        bar->currentMax(static_cast<float>(Game_Config::StarChest_StarCount));
        bar->value(static_cast<float>(stars));
    }
}

engine::Routine StarChestWindow::CloseNextFrame() {
    co_await engine::WaitFrame{};
    CloseWindow();
}

void StarChestWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
