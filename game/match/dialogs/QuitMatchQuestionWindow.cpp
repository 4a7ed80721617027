/*
 * Asks for confirmation before a level is given up and reports the answer. Start picks the crown
 * or the heart display from CrownsAtStake, QuitMatch records a yes, and WindowClosed raises
 * OnWindowClosed with the result, which stays false when the dialog is merely closed.
 */
#include "game/match/dialogs/QuitMatchQuestionWindow.h"

#include "game/match/GameMatch.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

int QuitMatchQuestionWindow::CrownsAtStake() {
    if (GameMatch::Instance()) return GameMatch::lastCrown;
    const ResourceManager* wallet = ResourceManager::Instance();
    return wallet ? wallet->GetResourceValue(ResourceType::Crown) : 0;
}

std::string QuitMatchQuestionWindow::Text(int crowns) {
    // Counts outside 1 to 3 fall back to the heart text, the same range Start uses for the
    // pictures.
    return crowns >= 1 && crowns <= 3 ? "You will lose the crown after leaving" : "You lose 1 heart after exiting";
}

void QuitMatchQuestionWindow::Start() {
    const int c = CrownsAtStake();
    const bool crown = c >= 1 && c <= 3;
    if (engine::Image* image = crownImage.get()) image->gameObject().SetActive(crown);
    // Exactly one picture shows for a valid count: 2 crowns light element 1 and hide the others.
    for (size_t i = 0; i < crowns.size(); ++i)
        if (engine::GameObject* picture = crowns[i].get()) picture->SetActive(crown && static_cast<int>(i) == c - 1);
    if (engine::Image* image = heartImage.get()) image->gameObject().SetActive(!crown);
    if (engine::Label* label = DescText.get()) label->text = Text(c);
}

void QuitMatchQuestionWindow::QuitMatch() {
    Window* shell = window.get();
    // A refused close means no quit, so a repeated tap cannot end the level twice.
    if (shell && !shell->TryClose()) return;
    decidedToQuit = true;
    // Ends the level and offers the try-again dialog, unless the level has already ended.
    if (GameMatch* match = GameMatch::Instance()) match->QuitMatch();
}

void QuitMatchQuestionWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

void QuitMatchQuestionWindow::WindowClosed() { OnWindowClosed.Raise(decidedToQuit); }

}  // namespace Quorvel
