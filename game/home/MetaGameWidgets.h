#pragma once
// The home screen's challenge buttons and chests, built into the columns the main page leaves
// for them: the challenge row top-down in one, the level chest above the star chest in the other.
#include "engine/core/GameObject.h"

namespace Quorvel {

class ChallengesContainer;
class HomePlayButton;
class LevelChestButton;
class StarChestButton;

struct MetaGameWidgets {
    static ChallengesContainer& BuildChallenges(engine::GameObject& column);
    // playButton: told to bring its crowns up to date when the last new star has landed.
    static LevelChestButton& BuildLevelChest(engine::GameObject& column);
    static StarChestButton& BuildStarChest(engine::GameObject& column, HomePlayButton* playButton);
};

}  // namespace Quorvel
