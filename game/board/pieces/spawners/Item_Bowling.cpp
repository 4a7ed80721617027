/*
 * Lets explosions knock pins out of a piece one at a time, and gives the ball its sound and
 * removal when it explodes. Each hit takes a random pin out of the lists, hands it to a FlyOut and
 * counts it for the goal at once, without waiting for the fall. The end of the flight reports back
 * through OnPinFallen, and the piece leaves only when no pin stands and none is in the air.
 */
#include "game/board/pieces/spawners/Item_Bowling.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/spawners/FlyOut.h"

namespace Quorvel {

namespace {

constexpr int kPinOrderLift = 50;
constexpr float kSideways = 1.5f;
constexpr float kPinTurn = 45.0f;

}  // namespace

void Item_Bowling::Init() {
    Item::Init();
    pinsInFlight_ = 0;
    for (const auto& pin : Items)
        if (engine::GameObject* p = pin.get()) p->SetActive(true);
    for (const auto& shadow : ItemsShadow)
        if (engine::GameObject* s = shadow.get()) s->SetActive(true);
}

void Item_Bowling::Suspend() {
    if (IsGone()) return;
    Item::Suspend();
    gameObject().Destroy();
}

void Item_Bowling::Explode() {
    if (IsGone() || isSuspended) return;
    BoardSound::Play("bowling");
    ItemGrid* g = board();
    int need = 0;
    if (Items.empty() || (g && g->IsGoalCompleted(ItemType::BowlingItem, need))) return;

    const size_t i = static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(Items.size())));
    engine::GameObject* pin = Items[i].get();
    engine::GameObject* shadow = i < ItemsShadow.size() ? ItemsShadow[i].get() : nullptr;
    // The pin leaves the list before it flies, so another explosion cannot choose it again. Its
    // shadow goes from the same index, which keeps the two lists in step.
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < ItemsShadow.size()) ItemsShadow.erase(ItemsShadow.begin() + static_cast<std::ptrdiff_t>(i));

    if (pin) {
        const float offset = engine::Random::Range(-kSideways, kSideways);
        engine::Ref<Item_Bowling> self(this);
        FlyOut flight;
        flight.sideways = offset;
        flight.orderLift = kPinOrderLift;
        // The turn follows the side the pin flies to: an offset of -0.8 gives -45 degrees, 0.8
        // gives 45.
        flight.turnDegrees = offset < 0 ? -kPinTurn : kPinTurn;
        flight.fallen = [self] {
            if (Item_Bowling* b = self.get(); b && !b->IsGone()) b->OnPinFallen();
        };
        // Raised before Launch, so the callback finds its own pin counted however soon it runs.
        ++pinsInFlight_;
        flight.Launch(*pin, shadow);
    }
    if (g) g->AddRechedGoal(ItemType::BowlingItem);
    if (Items.empty()) {
        // The lane is cleared with its last pin; the piece goes once that pin is off the board.
        ClearManagedCells();
        if (g) g->ProcessItems();
        Item::Explode();
        // While pins are in the air OnPinFallen makes this call instead. The count is 0 here when
        // the last entry had no object to throw, and then no callback would come.
        if (pinsInFlight_ == 0) Suspend();
    }
}

void Item_Bowling::OnPinFallen() {
    if (pinsInFlight_ > 0) --pinsInFlight_;
    // Pins of earlier hits can still be falling when the last one is thrown: with none standing
    // and two in the air, the first to land leaves 1 and the piece stays.
    if (pinsInFlight_ == 0 && Items.empty()) Suspend();
}

void Item_BowlingBall::OnExplode() {
    if (isSuspended || IsGone()) return;
    BoardSound::Play("item_bowlingball");
    Item::OnExplode();
    Suspend();
}

}  // namespace Quorvel
