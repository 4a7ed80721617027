/*
 * Takes a closed result back to the main page, doing nothing when no home controller exists.
 */
#include "game/home/GameResultPage.h"

#include "game/home/GameManager.h"

namespace Quorvel {

void GameResultPage::Show(int level, bool victory) {
    (void)level;
    (void)victory;
}

void GameResultPage::Close() {
    if (GameManager* home = GameManager::Instance()) home->MainMenu();
}

}  // namespace Quorvel
