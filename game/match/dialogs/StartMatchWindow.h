#pragma once
// "StartMatchWindow": opened by the home's play button. It shows the level, the stock of the
// pre-level boosters as tiles to select and of the in-level tools, and starts the level with the
// selected boosters plus a free bonus for the crowns the player holds. The heart is not taken
// here: the match takes it when its scene starts.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/match/dialogs/PreLevelBoosterWindow.h"

namespace Quorvel {

class StartMatchWindow : public PreLevelBoosterWindow {
public:
    engine::Ref<engine::Label> HammerCountLabel, BoxingGloveCountLabel, AnvilCountLabel, DiceCountLabel;

    // "Level N" (one space) up to the last fixed level, "Random Level" above.
    static std::string LevelTitle(int level);
    // The free pieces for a crown count: 1 a rocket, 2 a rocket and a bomb, 3 both and a disco
    // ball; any other count nothing.
    static std::vector<ItemType> CrownBonus(int crowns);

    void OnStartClicked();
    void Refresh() override;
    void WindowClosed() override;

    // GameManager.GotoMatch: closes the dialogs and makes the covered switch to the match scene.
    static void GotoMatch();

protected:
    std::string Title(int currentLevel) const override { return LevelTitle(currentLevel); }
};

}  // namespace Quorvel
