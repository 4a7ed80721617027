/*
 * Explode skips the base explosion and starts a coroutine that launches four halves sharing two
 * gates and a counter. One gate starts them together, the other keeps their paths held until the
 * last has finished.
 */
#include "game/board/pieces/Item_DoubleRocket.h"

#include "game/board/BoardSound.h"

namespace Quorvel {

void Item_DoubleRocket::Explode() {
    if (isExploded || IsGone()) return;
    SetIsExploded();
    Lock(this);
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(true);
    PlayChangeEffect();
    (void)ExplodeRockets();
}

engine::Task<> Item_DoubleRocket::ExplodeRockets() {
    co_await engine::Delay(kFuseMs);
    if (IsGone()) co_return;
    BoardSound::Play("combo_rocket_rocket");

    auto lockGate = NewGate();
    auto doneGate = NewGate();
    auto reachedCount = std::make_shared<int>(0);
    engine::Ref<Item_DoubleRocket> self(this);
    auto onReachedEnd = [self, doneGate, reachedCount] {
        // Reports one to three return here; the fourth opens the gate and suspends the piece if it
        // still exists.
        if (++*reachedCount != 4) return;
        doneGate->SetIsPaused(false);
        if (Item_DoubleRocket* r = self.get()) r->Suspend();
    };
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : dirs)
        CreateRocket(x, y, d[0], d[1], lockGate->Token(), lockGate->Token(), doneGate->Token(), onReachedEnd);
    // Opened after all four are created, so none flies early.
    lockGate->SetIsPaused(false);
    if (engine::GameObject* c = contentContainer.get()) c->SetActive(false);
}

}  // namespace Quorvel
