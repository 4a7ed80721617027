#pragma once
// Runs a level file's tutorial: shows its steps one after another over the match (the dim with its
// highlights, a speech bubble, a pointing hand and an arrow) and tells the match and its tools which
// action the shown step accepts: a tap on the screen, one tool button, or a tap on one board cell.
// Once the last step is done the tutorial's id is saved, and a tutorial whose id is not above the
// saved one never shows again. Leaving a level during its tutorial saves nothing.
//
// While it lives it answers the match's tutorial hooks; the hooks read "no tutorial" once it is gone.
#include "engine/codec/Json.h"
#include "engine/core/Ref.h"
#include "engine/time/Task.h"
#include "game/match/tutorial/TutorialInfo.h"
#include "game/shell/SingletonBehavior.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace Quorvel {

class Item;
class ItemGrid;
class MatchTutorialMasks;

class MatchTutorial : public SingletonBehavior<MatchTutorial> {
public:
    using TutorialType = TutorialInfo::TutorialType;
    static constexpr int kStepDelayMs = 250;
    static constexpr float kBubbleInSeconds = 0.3f;
    static constexpr float kBubbleOutSeconds = 0.2f;
    // Where the hand points from a piece's anchor: a little right of and below its centre.
    static constexpr float kHandOffsetX = 0.2f, kHandOffsetY = -0.2f;
    // Interface units the arrow's position is authored in, whatever the window's width.
    static constexpr float kArrowReferenceHalfWidth = 540;

    engine::Ref<ItemGrid> itemGrid;
    engine::Ref<MatchTutorialMasks> tutorialMasks;
    engine::Ref<engine::GameObject> screenClickHandler;
    engine::Ref<engine::GameObject> tutorialWindow;
    engine::Ref<engine::GameObject> tutorialWindowContainer;  // the bubble
    engine::Ref<engine::Label> tutorialWindowDescText;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> arrow;
    int currentStep = 0;
    std::optional<TutorialInfo> tutorialInfo;

    // Starts the tutorial of a level file that has one, unless the saved id says it was seen.
    void LoadInfo(const engine::codec::Json& levelFile);
    bool IsTutorialActive() const { return tutorialInfo && !tutorialInfo->steps.empty(); }
    bool IsClickOnHammerAcceptable() const { return CurrentStepIs(TutorialType::ClickOnHammer); }
    bool IsClickOnAnvilAcceptable() const { return CurrentStepIs(TutorialType::ClickOnAnvil); }
    bool IsClickOnBoxingGloveAcceptable() const { return CurrentStepIs(TutorialType::ClickOnBoxingGlove); }
    bool IsClickOnDiceAcceptable() const { return CurrentStepIs(TutorialType::ClickOnDice); }
    // A ClickOnItems step accepts any piece when it lists no cells, else only the piece on its
    // first listed cell; the later cells are only lit.
    bool IsClickOnItemAcceptable(const Item& item) const;
    // Moves on: after the last step the tutorial closes at once; otherwise the highlights go and
    // the next step shows kStepDelayMs later.
    engine::Task<void> NextStep();
    // The screen-wide click area's tap: moves on from a ClickOnScreen or ShowGoal step.
    void OnClickedOnScreen();

    // The step being shown (or waited for); null past the last step or without a tutorial.
    const TutorialInfo::TutorialStep* CurrentStep() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool CurrentStepIs(TutorialType type) const;
    void ShowStep(int index);
    void CloseTutorial();
    void PlaceArrow(const TutorialInfo::TutorialStep& step);
    void InstallHooks();

    // Counts the steps moved to, so a delayed show knows when a later move overtook it.
    uint64_t stepSerial_ = 0;
};

}  // namespace Quorvel
