/*
 * Drives the dim and the highlights through two calls, ShowMask for a step and HideMask when it
 * ends. Each stops the running fade, starts its own if one is needed, updates the highlights and
 * finishes with RefreshHoles so that the holes match them. The two share fadeTween, so only one
 * fade is meant to run at a time. The current alpha lives in the dim's own colour, and that is how
 * a call tells whether the screen is already dimmed.
 */
#include "game/match/tutorial/MatchTutorialMasks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CellInfo.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

void MatchTutorialMasks::SetDimAlpha(float alpha) {
    if (engine::DimOverlay* dim = background.get()) dim->color = engine::Color{0, 0, 0, alpha};
}

// Without a dim this reads 0, the same as a fully clear one.
float MatchTutorialMasks::DimAlpha() const {
    const engine::DimOverlay* dim = background.get();
    return dim ? dim->color.a : 0;
}

void MatchTutorialMasks::ShowMask(bool hammer, bool anvil, bool boxingGlove, bool dice, bool goal, bool clickOnScreen,
                                  const std::vector<TutorialInfo::ItemPosition>& cells) {
    // A fade-out left running from HideMask would switch the dim off on completion, under the step
    // now being shown.
    fadeTween.Kill();
    fadeTween = {};
    engine::DimOverlay* dim = background.get();
    // An inactive dim may still hold an old alpha, for example 0.7 after a call that had nothing
    // to show. Resetting it makes the next step fade in instead of appearing at once.
    if (dim && !dim->gameObject().activeSelf()) SetDimAlpha(0);
    const bool dimmed = hammer || anvil || boxingGlove || dice || goal || clickOnScreen || !cells.empty();
    // With nothing to show the dim goes off at once, without a fade.
    if (dim) dim->gameObject().SetActive(dimmed);
    if (dim && dimmed) {
        // Any alpha other than 0 counts as dimmed: a step that arrives halfway through a fade-out
        // finds about 0.35 and jumps to 0.7.
        if (DimAlpha() != 0) {
            SetDimAlpha(kDimAlpha);
        } else {
            // The callbacks hold a checked reference, because the tween may call them after this
            // component is gone.
            engine::Ref<MatchTutorialMasks> self(this);
            fadeTween = engine::tween::To<float>([self] { return self ? self->DimAlpha() : 0.f; },
                                                 [self](float a) {
                                                     if (self) self->SetDimAlpha(a);
                                                 },
                                                 kDimAlpha, kFadeSeconds)
                            .SetEase(engine::Ease::Linear)
                            .SetTarget(engine::Ref<engine::Object>(this))
                            .OnComplete([self] {
                                if (self) self->fadeTween = {};
                            });
        }
    }
    auto show = [](const engine::Ref<engine::GameObject>& mask, bool on) {
        if (engine::GameObject* go = mask.get()) go->SetActive(on);
    };
    show(hammerMask, hammer);
    show(anvilMask, anvil);
    show(boxingGloveMask, boxingGlove);
    show(diceMask, dice);
    show(goalMask, goal);

    ClearCellMasks();
    if (ItemGrid* grid = itemGrid.get()) {
        for (const TutorialInfo::ItemPosition& at : cells) {
            const CellInfo* cell = grid->GetCell(at.x, at.y);
            const Item* piece = cell ? cell->content() : nullptr;
            if (!piece) continue;
            // The template is chosen by footprint: 1 by 1 uses the block one, anything larger the
            // item one.
            const bool single = piece->width == 1 && piece->height == 1;
            const std::string& prefab = single ? blockMaskPrefab : itemMaskPrefab;
            // Cell coordinates are the grid's local units, so its transform gives the cell's place
            // in the world.
            const engine::Vec3 at3 = grid->transform().TransformPoint(
                {static_cast<float>(at.x), static_cast<float>(at.y), 0});
            engine::GameObject* made = world().templates().Instantiate(prefab, &gameObject(), at3, 0, true);
            if (!made) continue;
            // A highlight covers the piece's footprint: its pivot on the centre of the cell given.
            if (auto* rt = made->GetComponent<engine::RectTransform>()) {
                // At least 1, because the pivot below divides by these.
                const float w = static_cast<float>(std::max(1, piece->width));
                const float h = static_cast<float>(std::max(1, piece->height));
                rt->setSizeDelta(engine::Canvas::GameWorldToCanvasVector({w, h}));
                // The pivot is a fraction of the size, so half a cell is 0.5 / w: a piece 2 wide
                // and 1 high gets {0.25, 0.5}, the centre of its left cell.
                rt->setPivot({0.5f / w, 0.5f / h});
                // Set after the size and pivot, so that the new pivot is what lands on the cell.
                made->transform().setPosition(at3);
            }
            itemsMasks.emplace_back(made);
        }
    }
    // Has to come last, since the holes are cut from the highlights made above.
    RefreshHoles();
}

void MatchTutorialMasks::HideMask() {
    fadeTween.Kill();
    fadeTween = {};
    if (engine::DimOverlay* dim = background.get(); dim && dim->gameObject().activeSelf()) {
        engine::Ref<MatchTutorialMasks> self(this);
        // Starts from the current alpha, so hiding during a fade-in turns back without a jump.
        fadeTween = engine::tween::To<float>([self] { return self ? self->DimAlpha() : 0.f; },
                                             [self](float a) {
                                                 if (self) self->SetDimAlpha(a);
                                             },
                                             0.f, kFadeSeconds)
                        .SetEase(engine::Ease::Linear)
                        .SetTarget(engine::Ref<engine::Object>(this))
                        .OnComplete([self] {
                            if (!self) return;
                            self->fadeTween = {};
                            // The dim stays active until the fade ends; switching it off earlier
                            // would cut the fade short.
                            if (engine::DimOverlay* d = self->background.get()) d->gameObject().SetActive(false);
                        });
    }
    for (const engine::Ref<engine::GameObject>* mask : {&hammerMask, &anvilMask, &boxingGloveMask, &diceMask, &goalMask})
        if (engine::GameObject* go = mask->get()) go->SetActive(false);
    ClearCellMasks();
    // The dim is still fading here, so its holes must close now that the highlights are gone.
    RefreshHoles();
}

void MatchTutorialMasks::ClearCellMasks() {
    for (const engine::Ref<engine::GameObject>& mask : itemsMasks)
        if (engine::GameObject* go = mask.get()) {
            // Gone from the holes at once, not at the end of the frame.
            go->SetActive(false);
            go->Destroy();
        }
    itemsMasks.clear();
}

void MatchTutorialMasks::RefreshHoles() {
    engine::DimOverlay* dim = background.get();
    if (!dim) return;
    // Holes add up, so the old ones are dropped before the current set is added.
    dim->ClearHoles();
    // A hidden highlight leaves no hole, so every highlight can keep its hole while it exists.
    for (const engine::Ref<engine::GameObject>* mask : {&hammerMask, &anvilMask, &boxingGloveMask, &diceMask, &goalMask})
        if (engine::GameObject* go = mask->get())
            if (auto* rt = go->GetComponent<engine::RectTransform>()) dim->AddHole(*rt, engine::HoleShape::Rectangle, kHolePadding);
    // No padding here: a cell highlight already has the piece's size, and a wider hole would light
    // its neighbours.
    for (const engine::Ref<engine::GameObject>& mask : itemsMasks)
        if (engine::GameObject* go = mask.get())
            if (auto* rt = go->GetComponent<engine::RectTransform>()) dim->AddHole(*rt, engine::HoleShape::Rectangle);
}

}  // namespace Quorvel
