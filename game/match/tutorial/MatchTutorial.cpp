/*
 * Runs a level's tutorial step by step and answers the match's questions about which clicks count.
 * Awake registers the instance and installs the hooks; through them the match loads the tutorial
 * from the level file, asks about clicks and moves on. LoadInfo shows the first step at once,
 * NextStep shows each later one after a delay, and stepping past the last goes to CloseTutorial,
 * which stores the tutorial's id so that it is not shown again. `stepSerial_` marks the latest
 * move, so a delay that has been overtaken shows nothing.
 */
#include "game/match/tutorial/MatchTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CellInfo.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "game/match/tutorial/MatchTutorialMasks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace Quorvel {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
    if (engine::GameObject* go = ref.get()) go->SetActive(shown);
}

// Lays out the canvas above `go` so that world positions read and written now match what is drawn:
// the match moves its camera while the level loads, in the frame the tutorial starts.
void RefreshCanvas(engine::GameObject& go) {
    if (auto* rt = go.GetComponent<engine::RectTransform>())
        if (engine::Canvas* canvas = rt->rootCanvas()) canvas->UpdateLayout();
}

}  // namespace

void MatchTutorial::Awake() {
    InitSignleton(this);
    InstallHooks();
}

void MatchTutorial::OnDestroy() {
    // Only the registered instance clears the hooks; otherwise destroying a second copy would cut
    // off the one still in use.
    if (!IsRegisteredInstance()) return;
    MatchTutorialHooks::IsTutorialActive = nullptr;
    MatchTutorialHooks::IsClickOnItemAcceptable = nullptr;
    MatchTutorialHooks::IsClickOnToolAcceptable = nullptr;
    MatchTutorialHooks::NextStep = nullptr;
    MatchTutorialHooks::LoadInfo = nullptr;
}

// The hooks capture nothing and look up Instance() on each call, so they hold no pointer to a
// particular tutorial. With no instance the questions answer false and the actions do nothing.
void MatchTutorial::InstallHooks() {
    MatchTutorialHooks::IsTutorialActive = [] {
        const MatchTutorial* t = Instance();
        return t && t->IsTutorialActive();
    };
    MatchTutorialHooks::IsClickOnItemAcceptable = [](Item& item) {
        const MatchTutorial* t = Instance();
        return t && t->IsClickOnItemAcceptable(item);
    };
    MatchTutorialHooks::IsClickOnToolAcceptable = [](int toolType) {
        const MatchTutorial* t = Instance();
        if (!t) return false;
        switch (static_cast<GameMatch::ToolType>(toolType)) {
            case GameMatch::ToolType::Hammer: return t->IsClickOnHammerAcceptable();
            case GameMatch::ToolType::BoxingGlove: return t->IsClickOnBoxingGloveAcceptable();
            case GameMatch::ToolType::Anvil: return t->IsClickOnAnvilAcceptable();
            case GameMatch::ToolType::Dice: return t->IsClickOnDiceAcceptable();
            default: return false;
        }
    };
    MatchTutorialHooks::NextStep = [] {
        if (MatchTutorial* t = Instance()) (void)t->NextStep();  // the step's delay runs on by itself
    };
    MatchTutorialHooks::LoadInfo = [](const engine::codec::Json& levelFile) {
        if (MatchTutorial* t = Instance()) t->LoadInfo(levelFile);
    };
}

// ---------------------------------------------------------------- questions

const TutorialInfo::TutorialStep* MatchTutorial::CurrentStep() const {
    // The index can equal the number of steps for a moment, when NextStep has passed the last one,
    // hence the upper bound.
    if (!tutorialInfo || currentStep < 0 || currentStep >= static_cast<int>(tutorialInfo->steps.size())) return nullptr;
    return &tutorialInfo->steps[static_cast<size_t>(currentStep)];
}

bool MatchTutorial::CurrentStepIs(TutorialType type) const {
    const TutorialInfo::TutorialStep* step = CurrentStep();
    return step && step->type == type;
}

bool MatchTutorial::IsClickOnItemAcceptable(const Item& item) const {
    const TutorialInfo::TutorialStep* step = CurrentStep();
    if (!step || step->type != TutorialType::ClickOnItems) return false;
    // A step without a list, or with an empty one, accepts a click on any piece. Otherwise only
    // the first listed cell counts, though the whole list is passed to the masks: with (2,3) and
    // (2,4) listed, only the piece at (2,3) is accepted.
    if (!step->items || step->items->empty()) return true;
    const TutorialInfo::ItemPosition& first = step->items->front();
    return item.x == first.x && item.y == first.y;
}

// ---------------------------------------------------------------- flow

void MatchTutorial::LoadInfo(const engine::codec::Json& levelFile) {
    if (!levelFile.is_object() || !levelFile.contains("tutorial")) return;
    int level = 0;
    if (auto number = engine::codec::ReadInt32(levelFile, "level")) level = *number;
    currentStep = 0;
    tutorialInfo = TutorialInfo::FromJson(levelFile.at("tutorial"), level);
    const std::string& key = Game_Config::LastSeenTutorialKey;
    // Ids are compared by order, not looked up one by one: with 5 stored, tutorials 5 and below
    // are skipped and 6 is shown.
    if (PlayerPrefsHelper::HasKey(key) && PlayerPrefsHelper::GetInt(key) >= tutorialInfo->id) {
        tutorialInfo.reset();
        return;
    }
    // Invalidates a delay still waiting in NextStep from an earlier tutorial, which would
    // otherwise show its step over this one.
    ++stepSerial_;
    ShowStep(0);
}

engine::Task<void> MatchTutorial::NextStep() {
    if (!IsTutorialActive()) co_return;
    // The index moves before the delay, so during the gap the click questions already answer for
    // the coming step although it is not on screen yet.
    ++currentStep;
    // Each move takes its own number. If one call takes 4 and another takes 5 during its delay,
    // the first wakes, finds 5 and stops, and only the second shows its step.
    const uint64_t serial = ++stepSerial_;
    if (currentStep >= static_cast<int>(tutorialInfo->steps.size())) {
        CloseTutorial();
        co_return;
    }
    if (MatchTutorialMasks* masks = tutorialMasks.get()) masks->HideMask();
    // The step waited for is not shown yet: a second quick tap must not pass it unseen.
    SetShown(screenClickHandler, false);
    co_await engine::Delay(kStepDelayMs);
    // A later move (a tap in the gap, say) owns what is shown now, and a closed tutorial shows
    // nothing more.
    if (serial != stepSerial_ || !IsTutorialActive()) co_return;
    ShowStep(currentStep);
}

void MatchTutorial::OnClickedOnScreen() {
    // Screen taps advance only these two kinds of step; the others move on through the NextStep
    // hook.
    if (CurrentStepIs(TutorialType::ClickOnScreen) || CurrentStepIs(TutorialType::ShowGoal)) (void)NextStep();
}

void MatchTutorial::ShowStep(int index) {
    if (!tutorialInfo || index < 0 || index >= static_cast<int>(tutorialInfo->steps.size())) return;
    const TutorialInfo::TutorialStep& step = tutorialInfo->steps[static_cast<size_t>(index)];

    SetShown(tutorialWindow, true);
    if (engine::GameObject* window = tutorialWindow.get()) RefreshCanvas(*window);
    const bool bubble = !step.description.empty();
    SetShown(tutorialWindowContainer, bubble);
    if (engine::Label* text = tutorialWindowDescText.get(); text && bubble) text->text = step.description;
    if (engine::GameObject* container = tutorialWindowContainer.get(); container && bubble) {
        // A bubble tween may still be running, from the last step or from a close; it is stopped
        // before the scale is reset to 0 so that it cannot write over the new pop-in.
        engine::tween::Kill(engine::Ref<engine::Object>(container));
        container->transform().setLocalScale({0, 0, 1});
        engine::tween::DoScale(container->transform(), 1, kBubbleInSeconds).SetEase(engine::Ease::OutBounce);
        if (auto* rt = container->GetComponent<engine::RectTransform>())
            rt->setAnchors({step.windowPosition.x, step.windowPosition.y}, {step.windowPosition.x, step.windowPosition.y});
    }

    // Hidden by default, so that a step without a hand does not keep the one from the step before.
    SetShown(hand, false);
    SetShown(screenClickHandler, step.type == TutorialType::ClickOnScreen || step.type == TutorialType::ShowGoal);

    std::vector<TutorialInfo::ItemPosition> cells;
    // The other kinds of step pass an empty list to the masks, even if the level file gives them
    // cells.
    if ((step.type == TutorialType::ClickOnItems || step.type == TutorialType::ClickOnScreen) && step.items)
        cells = *step.items;

    if (step.type == TutorialType::ClickOnItems) {
        SetShown(hand, step.showHand);
        // Here the hand position is a grid cell, with fractions cut off, while in tool steps it is
        // an offset from the button's mask. If the cell holds no piece, the hand stays where it
        // last was.
        const int x = static_cast<int>(step.handPosition.x), y = static_cast<int>(step.handPosition.y);
        const ItemGrid* grid = itemGrid.get();
        const CellInfo* cell = grid ? grid->GetCell(x, y) : nullptr;
        if (const Item* piece = cell ? cell->content() : nullptr; piece && hand) {
            const engine::Vec3 at = piece->transform().position();
            hand->transform().setPosition({at.x + kHandOffsetX, at.y + kHandOffsetY, hand->transform().position().z});
        }
    }

    if (MatchTutorialMasks* masks = tutorialMasks.get()) {
        masks->ShowMask(step.type == TutorialType::ClickOnHammer, step.type == TutorialType::ClickOnAnvil,
                        step.type == TutorialType::ClickOnBoxingGlove, step.type == TutorialType::ClickOnDice,
                        step.type == TutorialType::ShowGoal, step.type == TutorialType::ClickOnScreen, cells);

        // Comes after ShowMask so that the chosen mask is already set up when its position is
        // read. The last branch takes the dice mask, so it relies on tool steps being just the
        // four named kinds.
        if (step.IsToolStep()) {
            SetShown(hand, step.showHand);
            const engine::Ref<engine::GameObject>* mask = step.type == TutorialType::ClickOnHammer ? &masks->hammerMask
                                                          : step.type == TutorialType::ClickOnAnvil ? &masks->anvilMask
                                                          : step.type == TutorialType::ClickOnBoxingGlove ? &masks->boxingGloveMask
                                                                                                         : &masks->diceMask;
            if (engine::GameObject* target = mask->get(); target && hand) {
                RefreshCanvas(*target);
                const engine::Vec3 at = target->transform().position();
                hand->transform().setPosition(
                    {at.x + step.handPosition.x, at.y + step.handPosition.y, hand->transform().position().z});
            }
        }
    }

    SetShown(arrow, step.showArrow);
    if (step.showArrow) PlaceArrow(step);
}

// Keeps the arrow at the same distance from the window's centre whatever the window's width. If
// the window is twice as wide as the reference, an x of 0.8 becomes 0.3 / 2 + 0.5 = 0.65. Without
// a usable window width the reference is used and x stays as given.
void MatchTutorial::PlaceArrow(const TutorialInfo::TutorialStep& step) {
    engine::GameObject* a = arrow.get();
    auto* rt = a ? a->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    float halfWidth = kArrowReferenceHalfWidth;
    if (engine::GameObject* window = tutorialWindow.get())
        if (auto* wrt = window->GetComponent<engine::RectTransform>(); wrt && wrt->rect().width > 0)
            halfWidth = wrt->rect().width / 2;
    const float x = (step.arrowPosition.x - 0.5f) * kArrowReferenceHalfWidth / halfWidth + 0.5f;
    rt->setAnchors({x, step.arrowPosition.y}, {x, step.arrowPosition.y});
    a->transform().setLocalRotation(-step.arrowRotation);
}

void MatchTutorial::CloseTutorial() {
    // The id has to be saved before the reset below, which discards it.
    if (tutorialInfo) PlayerPrefsHelper::SetInt(Game_Config::LastSeenTutorialKey, tutorialInfo->id);
    tutorialInfo.reset();
    if (MatchTutorialMasks* masks = tutorialMasks.get()) masks->HideMask();
    SetShown(screenClickHandler, false);
    SetShown(hand, false);
    SetShown(arrow, false);
    engine::GameObject* container = tutorialWindowContainer.get();
    // With no bubble on screen there is nothing to shrink, so the window goes at once.
    if (!container || !container->activeSelf()) {
        SetShown(tutorialWindow, false);
        return;
    }
    engine::tween::Kill(engine::Ref<engine::Object>(container));
    // The completion callback holds references to the two objects and not `this`, so it does not
    // depend on this component still existing when the bubble has shrunk.
    engine::Ref<engine::GameObject> window = tutorialWindow;
    engine::Ref<engine::GameObject> bubble = tutorialWindowContainer;
    engine::tween::DoScale(container->transform(), 0, kBubbleOutSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([window, bubble] {
            SetShown(bubble, false);
            // A tutorial started again meanwhile keeps its window.
            if (MatchTutorial* t = Instance(); t && t->IsTutorialActive()) return;
            SetShown(window, false);
        });
}

}  // namespace Quorvel
