/*
 * Grows jelly by one cell after a move in which none was broken. OnPlayerPlayed signs a jelly up
 * for the unlock call, and the first one served makes the check for the whole board through
 * Spread, which creates a new piece and starts its PlayGrowFrom. The static fields carry the state
 * between jellies: OnExplode sets destroyedAnyJelly, while OnBoardUnlocked clears it and stores
 * the frame. Init resets both when the board changes.
 */
#include "game/board/pieces/obstacles/Item_Jelly.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardHooks.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/ItemRendererOrderManager.h"

namespace Quorvel {

namespace tween = engine::tween;

namespace {

bool MatchStarted() { return BoardHooks::IsMatchStarted && BoardHooks::IsMatchStarted(); }

}  // namespace

void Item_Jelly::Init() {
    ItemGrid* g = board();
    if (processedGrid.get() != g) {
        // A new board: what the last one's jellies did says nothing about this one. Its frame
        // numbers may also start again (a new world), so the last check's frame goes too.
        destroyedAnyJelly = false;
        processedFrame = -1;
    }
    processedGrid = engine::Ref<ItemGrid>(g);
    // A reused jelly may have left the board in mid-growth, so its drawing lift is undone here.
    SetExtraZOrder(false);
    if (engine::Animator* a = animator.get()) a->setEnabled(false);
    if (engine::GameObject* p = particles.get()) p->SetActive(false);
    Item_SimplePickable::Init();
}

void Item_Jelly::SetExtraZOrder(bool on) {
    // The guard keeps the +1 and -1 in pairs; a repeated call would otherwise shift extraValue for
    // good.
    if (hasExtraZOrder == on) return;
    hasExtraZOrder = on;
    if (engine::GameObject* c = contentContainer.get())
        for (ItemRendererOrderManager* m : c->GetComponentsInChildren<ItemRendererOrderManager>(true))
            m->extraValue += on ? 1 : -1;
}

void Item_Jelly::OnExplode() {
    if (isSuspended || IsGone()) return;
    destroyedAnyJelly = true;
    Item::OnExplode();
    BoardSound::Play("item_jellybreak");
    OnExploded();
}

void Item_Jelly::OnPlayerPlayed() { RegisterForUnlockedBoard(); }

void Item_Jelly::OnBoardUnlocked() {
    if (isSuspended || IsGone()) return;
    const int64_t frame = CurrentFrame();
    // Several jellies can get this call in one frame. If one broke and the check comes at frame
    // 500, the first jelly skips Spread, stores 500 and clears the flag; the second finds 500 <
    // 500 false, so the cleared flag can't let it spread.
    if (MatchStarted() && processedFrame < frame && !destroyedAnyJelly) Spread();
    processedFrame = frame;
    destroyedAnyJelly = false;
}

bool Item_Jelly::Spread() {
    ItemGrid* g = board();
    if (!g) return false;
    std::vector<std::pair<int, Item_Jelly*>> order;
    for (Item* i : g->GetItemsOfType(ItemType::Pickable_Jelly))
        if (auto* j = dynamic_cast<Item_Jelly*>(i); j && !j->isSuspended && !j->IsGone())
            order.emplace_back(BoardRandom::Range(0, INT_MAX), j);
    // Sorting by random key shuffles the jellies; comparing the key alone keeps pointer values out
    // of the order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [key, jelly] : order) {
        std::vector<std::pair<int, int>> candidates;
        for (auto [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{1, 0}}) {
            const CellInfo* cell = g->GetCell(jelly->x + dx, jelly->y + dy);
            if (!cell || cell->isHole()) continue;
            const Item* occupant = cell->content();
            if (!occupant || occupant->isBlock()) candidates.emplace_back(dx, dy);
        }
        // A jelly with no room passes the turn to the next, so one blocked jelly doesn't stop the
        // spread.
        if (candidates.empty()) continue;
        const auto [dx, dy] = candidates[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(candidates.size())))];
        const int cx = jelly->x + dx, cy = jelly->y + dy;
        // The block leaves without an explosion and counts like any removal.
        if (Item* block = g->GetCell(cx, cy)->content()) block->Suspend();
        auto* grown = dynamic_cast<Item_Jelly*>(g->CreateItem(ItemType::Pickable_Jelly, static_cast<float>(cx),
                                                               static_cast<float>(cy), true));
        if (!grown) return false;
        grown->PlayGrowFrom(dx, dy);
        g->AddGoal(ItemType::Pickable_Jelly, 1);
        return true;
    }
    return false;
}

void Item_Jelly::PlayGrowFrom(int dx, int dy) {
    // Spread passes a step with exactly one nonzero part, so (1, 0) gives MoveRight and (0, -1)
    // falls through to MoveBottom.
    const char* state = dx > 0 ? "MoveRight" : dx < 0 ? "MoveLeft" : dy > 0 ? "MoveTop" : "MoveBottom";
    if (engine::Animator* a = animator.get()) {
        a->setEnabled(true);
        a->Play(state);
    }
    BoardSound::Play("jelly");
    // Held until the AnimationDone event, which also switches the animator off.
    SetExtraZOrder(true);
    if (engine::GameObject* p = particles.get()) {
        p->SetActive(true);
        if (auto* ps = p->GetComponent<engine::ParticleSystem>()) {
            // Stopped first so that a reused particle system starts over.
            ps->Stop(true);
            ps->Play();
        }
    }
    // The new jelly swells out of its neighbour.
    if (engine::Transform* c = content()) {
        tween::Kill(engine::Ref<engine::Object>(&c->gameObject()), tween::property::Scale);
        c->setLocalScale({0.3f, 0.3f, 1});
        tween::DoScale(*c, 1.0f, 0.3f).SetEase(engine::Ease::OutQuad);
    }
}

void Item_Jelly::AnimationDone() {
    SetExtraZOrder(false);
    if (engine::Animator* a = animator.get()) a->setEnabled(false);
}

bool Item_Jelly::OnAnimationEvent(const std::string& name) {
    if (name == "AnimationDone") {
        AnimationDone();
        return true;
    }
    return Item_SimplePickable::OnAnimationEvent(name);
}

}  // namespace Quorvel
