/*
 * Writes the next chest's level into its label once at start, and closes through the window
 * holding it.
 */
#include "game/home/LevelChestWindow.h"

#include "game/home/LevelChestButton.h"
#include "game/shell/Window.h"

namespace Quorvel {

void LevelChestWindow::Start() {
    if (engine::Label* desc = DescText.get()) desc->text = LevelChestButton::ReachText();
}

void LevelChestWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
