/*
 * Reads the wallet's crown count once, at start, and turns on the marker that matches it.
 */
#include "game/match/dialogs/CrownWindow.h"

#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

void CrownWindow::Start() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int c = wallet ? wallet->GetResourceValue(ResourceType::Crown) : 0;
    // Two crowns light element 1 alone; zero, more than three or no wallet light none.
    for (size_t i = 0; i < selections.size(); ++i)
        if (engine::GameObject* marker = selections[i].get()) marker->SetActive(c >= 1 && c <= 3 && static_cast<int>(i) == c - 1);
}

void CrownWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
