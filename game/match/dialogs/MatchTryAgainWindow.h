#pragma once
// "MatchTryAgainWindow": follows every lost or abandoned level. The player picks pre-level
// boosters and plays the level again (no crown bonus here), or goes home.
#include <string>

#include "game/match/dialogs/PreLevelBoosterWindow.h"

namespace Quorvel {

class MatchTryAgainWindow : public PreLevelBoosterWindow {
public:
    // "Level  N" (two spaces) up to the last fixed level, "Random Level" above.
    static std::string LevelTitle(int level);

    // Plays again when a heart is left (after bringing the hearts up to date), else offers a refill.
    void OnStartClicked();
    void WindowClosed() override;

protected:
    std::string Title(int currentLevel) const override { return LevelTitle(currentLevel); }
};

}  // namespace Quorvel
