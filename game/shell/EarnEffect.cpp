#include "game/shell/EarnEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/EarnEffectObject.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

EarnEffect::Split EarnEffect::SplitOf(int count) const {
    if (count <= ValuePerEarn) return {count, 1};
    const int sprites = count / std::max(1, ValuePerEarn);
    const int cap = std::max(1, MaxEarnCount);
    if (sprites > cap) return {cap, count / cap};
    return {sprites, ValuePerEarn};
}

void EarnEffect::LockValue() {
    if (valueDisplayer && valueDisplayer->Value) valueDisplayer->Value->startVirtualMode();
}

void EarnEffect::Earn(int count, float delay) {
    if (count <= 0) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot("ui_coin_collect", 0.05f);
    const auto ms = static_cast<int64_t>(std::trunc(static_cast<double>(delay) * 1000.0));
    (void)Run(SplitOf(count), ms);
}

engine::Task<> EarnEffect::Run(Split split, int64_t delayMs) {
    // The task is bound to this effect: once it is destroyed the task is dropped at its next wait.
    if (delayMs > 0) co_await engine::Delay(static_cast<double>(delayMs));

    SpawnedCount += split.sprites;
    if (valueDisplayer && valueDisplayer->Value && !valueDisplayer->Value->useVirtualValue())
        valueDisplayer->Value->startVirtualMode();

    // Sprite i is due i x spacing after the first; the schedule is kept against the start, so a
    // frame longer than the spacing makes several sprites at once instead of stretching the burst.
    const double spacing = kSpawnWindowMs / split.sprites;
    const double start = world().time().time();
    for (int i = 0; i < split.sprites; ++i) {
        Launch(split, split.sprites);
        const double dueMs = (i + 1) * spacing - (world().time().time() - start) * 1000.0;
        if (i + 1 < split.sprites && dueMs > 5) co_await engine::Delay(std::floor(dueMs));
    }
}

void EarnEffect::Launch(const Split& split, int spriteCount) {
    engine::GameObject* copy = world().templates().Instantiate(earnEffectObjectPrefab, &gameObject());
    EarnEffectObject* sprite = copy ? copy->GetComponent<EarnEffectObject>() : nullptr;
    if (!sprite) {
        engine::Log::Error("EarnEffect: the template '" + earnEffectObjectPrefab + "' makes no EarnEffectObject");
        if (copy) copy->Destroy();
        // Counted as landed, so the counter is not left frozen.
        if (--SpawnedCount <= 0 && valueDisplayer && valueDisplayer->Value) valueDisplayer->Value->stopVirtualMode();
        return;
    }
    const engine::Vec2 scatter = engine::Random::insideUnitCircle() * std::min(spriteCount * 0.2f, 2.0f);
    const int worth = split.worth;
    // The sprite's tweens end with the sprite; the effect itself is checked at each step.
    engine::Ref<EarnEffect> owner(this);
    engine::Ref<EarnEffectObject> self(sprite);
    sprite->MoveTo({scatter.x, scatter.y, 0}, kFlightSeconds, [owner, self, worth] {
        EarnEffect* effect = owner.get();
        EarnEffectObject* s = self.get();
        if (!effect || !s) return;
        ResourceValueDisplayer* displayer = effect->valueDisplayer.get();
        engine::GameObject* icon = displayer && displayer->Icon ? &displayer->Icon->gameObject() : nullptr;
        auto landed = [owner, self, worth] {
            if (EarnEffect* e = owner.get()) e->Land(worth);
            if (EarnEffectObject* s2 = self.get()) s2->gameObject().Destroy();
        };
        if (icon) s->MoveToObject(*icon, kFlightSeconds, landed);
        else landed();
    });
}

void EarnEffect::Land(int worth) {
    --SpawnedCount;
    ResourceValueDisplayer* displayer = valueDisplayer.get();
    AnimatedNumberBox* number = displayer ? displayer->Value.get() : nullptr;
    if (number) number->virtualValue(number->value() + worth);
    if (displayer) displayer->PlayEarnAnimation();
    if (SpawnedCount <= 0 && number) number->stopVirtualMode();
}

}  // namespace Quorvel
