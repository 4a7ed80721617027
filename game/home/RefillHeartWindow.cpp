/*
 * Sells a full set of hearts for coins while a countdown to the next heart runs beside the offer.
 * Start writes the price and starts the countdown, which closes the dialog once the heart is due;
 * Buy can close it earlier through the same CloseWindow.
 */
#include "game/home/RefillHeartWindow.h"

#include <algorithm>
#include <string>

#include "game/home/NotEnoughCoinWindow.h"
#include "game/home/TopBar.h"
#include "game/shell/Game_Config.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

void RefillHeartWindow::Start() {
    if (engine::Label* cost = CostText.get()) cost->text = std::to_string(Game_Config::Refill_Hear_Cost);
    StartRoutine(Countdown());
}

engine::Routine RefillHeartWindow::Countdown() {
    while (true) {
        HeartProducer* producer = HeartProducer::Instance();
        const int64_t next = producer ? producer->GetNextGenerateTime() : 0;
        const int64_t d = next - SharedFunc::GetCurrentUnixTimestampMillis();
        if (engine::Label* time = TimeText.get()) time->text = TopBar::RemainingText(d);
        if (d > 0) co_await engine::WaitSeconds{TopBar::WaitToNextSecond(d) / 1000.0};
        else co_await engine::WaitFrame{};
        // d is still the value from before the wait, so the dialog closes only on a pass that
        // found no time left, and one frame after it: a dialog refuses to close in its first
        // frame. Without a producer next is 0, so this happens on the first pass.
        if (d <= 0) {
            CloseWindow();
            co_return;
        }
    }
}

void RefillHeartWindow::Buy() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    const int32_t price = Game_Config::Refill_Hear_Cost;
    const int32_t hearts = wallet->GetResourceValue(ResourceType::Heart);
    if (hearts >= Game_Config::HeartMaxCount) {
        // Filled while the offer was open (a heart came in, unlimited hearts began): nothing to buy.
        CloseWindow();
        return;
    }
    if (wallet->GetResourceValue(ResourceType::Coin) < price) {
        CloseWindow();
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(NotEnoughCoinWindow::kName);
        return;
    }
    wallet->DecResourceValue(ResourceType::Coin, price);
    // The early return above leaves hearts below the maximum, so this sets exactly HeartMaxCount.
    wallet->SetResourceValue(ResourceType::Heart, std::max(hearts, Game_Config::HeartMaxCount));
    CloseWindow();
}

void RefillHeartWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
