#pragma once
// What a tutorial step dims and lights: a dim layer over the whole screen with holes where the
// player should look or tap (a tool button, the goal panel, board cells), so taps through a hole
// reach what is under it and taps on the dim go nowhere. The button and panel highlights stand
// over their targets in the scene; the cell highlights are made for each step from two templates,
// one for single cells and one for larger pieces.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/match/tutorial/TutorialInfo.h"

namespace engine {
class DimOverlay;
class GameObject;
}  // namespace engine

namespace Quorvel {

class ItemGrid;

class MatchTutorialMasks : public engine::Component {
public:
    static constexpr float kDimAlpha = 0.7f;
    static constexpr float kFadeSeconds = 0.2f;
    // Canvas units a button or panel hole reaches past its highlight.
    static constexpr float kHolePadding = 12;

    engine::Ref<engine::DimOverlay> background;
    engine::Ref<engine::GameObject> hammerMask, anvilMask, boxingGloveMask, diceMask, goalMask;
    std::string blockMaskPrefab, itemMaskPrefab;
    engine::Ref<ItemGrid> itemGrid;
    std::vector<engine::Ref<engine::GameObject>> itemsMasks;
    engine::TweenHandle fadeTween;

    // Dims the screen (at once when it is already dimmed, else over kFadeSeconds) when any flag is
    // set or a cell is given, shows the flagged highlights and lights each given cell that holds a
    // piece. Cells outside the board or without a piece get nothing.
    void ShowMask(bool hammer, bool anvil, bool boxingGlove, bool dice, bool goal, bool clickOnScreen,
                  const std::vector<TutorialInfo::ItemPosition>& cells);
    // Fades the dim out and then hides it; the highlights go at once.
    void HideMask();

private:
    void SetDimAlpha(float alpha);
    float DimAlpha() const;
    void ClearCellMasks();
    // The dim's holes: one per shown highlight.
    void RefreshHoles();
};

}  // namespace Quorvel
