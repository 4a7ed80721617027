#pragma once
// The home's top bar: the coin and heart counters, the countdown to the next heart (or to the end
// of unlimited hearts, whose sign then replaces the heart number) and a tap on the hearts that
// offers one heart for coins. Every wallet change and heart-producer signal restarts the
// countdown, so one runs at a time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Label.h"
#include "game/shell/EmptyEventTrigger.h"
#include "game/shell/ResourceValueDisplayer.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class TopBar : public SingletonBehavior<TopBar> {
public:
    static constexpr const char* kAddLifeWindow = "AddLife";
    static constexpr const char* kMaximumText = "Maximum";

    engine::Ref<ResourceValueDisplayer> CoinValue;
    engine::Ref<ResourceValueDisplayer> HeartValue;
    engine::Ref<engine::Label> HeartPorduceTime;
    engine::Ref<engine::GameObject> HeartInfiniteObject;

    // The wait before the next tick of a countdown with remaining ms left: to the next whole
    // second, a full one on an exact second. Nothing is left to wait for at 0 or less.
    static int64_t WaitToNextSecond(int64_t remaining);
    // The countdown's text: remaining time with seconds, never below zero.
    static std::string RemainingText(int64_t remaining);
    // The end of unlimited hearts (Unix ms) when they run now.
    static std::optional<int64_t> InfiniteHeartEnd();

    void RefreshItems();
    void OpenAddLifeWindow();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine HeartCountdown();
    void ShowInfiniteHearts(bool infinite);

    std::vector<engine::Ref<EmptyEventTrigger>> heartTaps_;
};

}  // namespace Quorvel
