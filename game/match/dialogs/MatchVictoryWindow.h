#pragma once
// "MatchVictoryWindow": follows a won level. Show applies the win's rewards to the wallet (the
// heart the start took, the stars, the crowns, the next level, an immediate cloud save), then
// shows the stars flying in, the level's goals ticked and the score. Closing it leads home.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/ItemType.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class ItemGrid;

class MatchVictoryWindow : public WindowContent {
public:
    static constexpr const char* kName = "MatchVictoryWindow";

    // Element i for star i + 1; hidden until won. Their template positions are above y = 0, where
    // each flies in to.
    std::array<engine::Ref<engine::Image>, 3> stars;
    // The burst played where each star lands.
    std::array<engine::Ref<engine::Image>, 3> starParticles;
    std::string goalItemPrefab;  // the goal icon template
    engine::Ref<engine::GameObject> goalItemContainer;
    engine::Ref<engine::Label> PointText;
    engine::Ref<engine::Label> TitleLabel;  // the frame's title

    // The rewards first, once per dialog, then the display. `level` is the level won (1 or more),
    // `goals` the goal types in board order.
    void Show(ItemGrid* grid, int level, int starCount, const std::vector<ItemType>& goals, int point);
    // What the rewards change; the display aside.
    static void ApplyRewards(const ItemGrid* grid, int level, int starCount);

    void CloseWindow();
    void WindowClosed() override;

private:
    void ShowStar(int k);
    void PlayStarParticles(int index);

    bool shown_ = false;
};

}  // namespace Quorvel
