/*
 * Shows the wallet's coin and heart numbers and runs one ticking countdown routine beside them.
 * Wallet and heart-producer signals both lead to RefreshItems, which redraws the numbers, stops
 * the running routine and starts HeartCountdown anew. That routine first looks for a stored end of
 * unlimited hearts and otherwise counts down to the producer's next heart. Start connects the
 * signals with this object as the key, and OnDestroy disconnects them by the same key.
 */
#include "game/home/TopBar.h"

#include <algorithm>

#include "engine/codec/Text.h"
#include "engine/platform/Log.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

int64_t TopBar::WaitToNextSecond(int64_t remaining) {
    if (remaining <= 0) return 0;
    const int64_t part = remaining % 1000;
    // With 2350 ms left the wait is 350, which lands on 2000; from there it is a full 1000. A wait
    // of 0 on an exact second would tick again with the same time left.
    return part == 0 ? 1000 : part;
}

std::string TopBar::RemainingText(int64_t remaining) {
    return SharedFunc::FormatRemainingTime(std::max<int64_t>(remaining, 0), false, false, true);
}

std::optional<int64_t> TopBar::InfiniteHeartEnd() {
    if (!PlayerPrefsHelper::HasKey(Game_Config::InfiniteHeartExpireTimeKey)) return std::nullopt;
    const std::string text = PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey);
    const std::optional<int64_t> end = engine::codec::ParseInt64(text);
    if (!end) {
        // A damaged entry reads as no unlimited hearts; the normal countdown goes on.
        engine::Log::Error("TopBar: the stored end of unlimited hearts \"" + text + "\" is not a decimal integer");
        return std::nullopt;
    }
    // An end equal to the current time already counts as over, matching the remaining <= 0 test in
    // HeartCountdown.
    if (SharedFunc::GetCurrentUnixTimestampMillis() >= *end) return std::nullopt;
    return end;
}

void TopBar::Awake() { InitSignleton(this); }

void TopBar::Start() {
    if (HeartProducer* producer = HeartProducer::Instance()) producer->onChanged.Connect(this, [this] { RefreshItems(); });
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType, int32_t) { RefreshItems(); });
    if (ResourceValueDisplayer* hearts = HeartValue.get()) {
        for (EmptyEventTrigger* tap : hearts->gameObject().GetComponentsInChildren<EmptyEventTrigger>(true)) {
            tap->onClick.Connect(this, [this] { OpenAddLifeWindow(); });
            // Kept so that OnDestroy can disconnect the taps that still exist without searching
            // the children again.
            heartTaps_.emplace_back(tap);
        }
    }
    RefreshItems();
}

void TopBar::OnDestroy() {
    for (engine::Ref<EmptyEventTrigger>& tap : heartTaps_)
        if (EmptyEventTrigger* t = tap.get()) t->onClick.Disconnect(this);
    heartTaps_.clear();
    if (HeartProducer* producer = HeartProducer::Instance()) producer->onChanged.Disconnect(this);
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
    // A bar that is not the registered instance must leave the registration of the other one
    // alone.
    if (IsRegisteredInstance()) ClearSignleton();
}

void TopBar::ShowInfiniteHearts(bool infinite) {
    if (engine::GameObject* sign = HeartInfiniteObject.get()) sign->SetActive(infinite);
    if (ResourceValueDisplayer* hearts = HeartValue.get())
        if (AnimatedNumberBox* number = hearts->Value.get(); number && number->Label)
            number->Label->gameObject().SetActive(!infinite);
}

void TopBar::RefreshItems() {
    // Back to the plain number first; the new countdown turns the sign on again if unlimited
    // hearts still run.
    ShowInfiniteHearts(false);
    const ResourceManager* wallet = ResourceManager::Instance();
    auto show = [wallet](ResourceValueDisplayer* displayer, ResourceType type) {
        if (displayer && displayer->Value) displayer->Value->currentValue(wallet ? wallet->GetResourceValue(type) : 0);
    };
    show(CoinValue.get(), ResourceType::Coin);
    show(HeartValue.get(), ResourceType::Heart);
    // Stopping comes before starting, so two countdowns do not write to the same label.
    StopAllRoutines();
    StartRoutine(HeartCountdown());
}

void TopBar::OpenAddLifeWindow() {
    const ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(ResourceType::Heart) >= Game_Config::HeartMaxCount) return;
    if (WindowManager* windows = WindowManager::Instance()) {
        // The order matters: closing all windows after the creation would close the new one too.
        windows->CloseAllWindows();
        windows->CreateWindow(kAddLifeWindow);
    }
}

engine::Routine TopBar::HeartCountdown() {
    auto show = [this](const std::string& text) {
        if (engine::Label* label = HeartPorduceTime.get()) label->text = text;
    };
    if (std::optional<int64_t> end = InfiniteHeartEnd()) {
        ShowInfiniteHearts(true);
        while (true) {
            // Read from the clock on each tick instead of subtracting the wait, so late wake-ups
            // do not add up to an error.
            const int64_t remaining = *end - SharedFunc::GetCurrentUnixTimestampMillis();
            if (remaining <= 0) {
                // This call stops the very routine that makes it, so nothing may follow but the
                // return.
                RefreshItems();  // restarts this countdown in the normal branch
                co_return;
            }
            show(RemainingText(remaining));
            co_await engine::WaitSeconds{WaitToNextSecond(remaining) / 1000.0};
        }
    }
    while (true) {
        HeartProducer* producer = HeartProducer::Instance();
        if (!producer) {
            show("");
            co_return;
        }
        const int64_t next = producer->GetNextGenerateTime();
        const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
        // A time of 0 or less means no next heart is due; the routine ends here and a later signal
        // starts a new one through RefreshItems.
        if (next <= 0) {
            show(kMaximumText);
            producer->Refresh();
            co_return;
        }
        if (next <= now) {
            // The heart it adds changes the wallet, which restarts the countdown.
            producer->Refresh();
            co_return;
        }
        show(RemainingText(next - now));
        co_await engine::WaitSeconds{WaitToNextSecond(next - now) / 1000.0};
    }
}

}  // namespace Quorvel
