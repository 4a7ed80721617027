/*
 * Follows the wallet's star count and shows it on the chest with a lag, so that new stars count
 * only once they have landed. A wallet change reaches Refresh, which notes how many stars are new
 * and starts FlyStars; after a delay that hands over to StarEarnAnimation, whose landings call
 * StarReachedToChest and count notReachedStarCount back down. The bar, the labels and OpenChest go
 * by the stars that have landed, so they agree during a flight.
 */
#include "game/home/StarChestButton.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "game/home/ChestOpenWindow.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarEarnAnimation.h"
#include "game/shell/Game_Config.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace tween = engine::tween;

namespace {
int32_t WalletStars() {
    const ResourceManager* wallet = ResourceManager::Instance();
    return wallet ? wallet->GetResourceValue(ResourceType::Star) : 0;
}
}  // namespace

int32_t StarChestButton::ShownStars() const { return WalletStars() - notReachedStarCount; }

void StarChestButton::Start() {
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t) {
            if (type == ResourceType::Star) Refresh();
        });
    Refresh();
}

void StarChestButton::OnDestroy() {
    // The connected handler holds a bare this, so it has to go before the button does.
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

void StarChestButton::Refresh() {
    const int32_t s = WalletStars();
    // The first count seen after Init only sets the baseline, so stars already owned do not fly.
    // Both values are static and outlive the button: a home screen rebuilt after a level still
    // finds the old count and can tell what was won.
    if (!isInited) {
        isInited = true;
        lastStarCount = s;
    } else if (lastStarCount < s) {
        // A new flight replaces the stars still in the air, so the count is set, not added to.
        notReachedStarCount = std::min(3, s - lastStarCount);
        // Going from 5 stars to 10 sets the count to 3: the bar starts at 7 and the three landings
        // take it to 10.
        PlayStarEarnEffect(notReachedStarCount);
    }
    lastStarCount = s;
    if (AnimatedProgressBox* bar = progressBox.get()) {
        bar->currentMax(static_cast<float>(Game_Config::StarChest_StarCount));
        bar->value(static_cast<float>(s - notReachedStarCount));
    }
    RefreshProgress();
}

void StarChestButton::RefreshProgress() {
    const int32_t p = ShownStars();
    const bool full = p >= Game_Config::StarChest_StarCount;
    if (AnimatedProgressBox* bar = progressBox.get()) {
        bar->value(static_cast<float>(p));
        bar->gameObject().SetActive(!full);
    }
    if (engine::Image* bg = BGImage.get()) bg->sprite = full ? ActiveBG : NormalBG;
    if (engine::Animator* animator = chestAnimation.get()) animator->SetBool("Play", full);
    if (engine::Label* title = titleText.get()) title->gameObject().SetActive(!full);
    if (engine::Label* desc = descText.get()) desc->gameObject().SetActive(!full);
    if (engine::Label* open = openText.get()) open->gameObject().SetActive(full);
}

void StarChestButton::PlayStarEarnEffect(int count) {
    // flying_ is true only during the delay in FlyStars, so this drops a flight that has not left
    // yet; one already handed to StarEarnAnimation is not touched here.
    if (flying_) StopRoutine(flight_);
    flight_ = StartRoutine(FlyStars(count));
}

engine::Routine StarChestButton::FlyStars(int count) {
    flying_ = true;
    co_await engine::WaitSeconds{kFlightDelayMs / 1000.0};
    flying_ = false;
    StarEarnAnimation* flight = starEarnAnimation.get();
    // The loop below ends because each landing lowers the count by one, and the last one also
    // updates the crowns.
    if (!flight) {
        // Without the flight the stars land at once, so the bar and the crowns still catch up.
        while (notReachedStarCount > 0) StarReachedToChest();
        co_return;
    }
    if (count == 1) flight->Play1Star();
    else if (count == 2) flight->Play2Star();
    else if (count >= 3) flight->Play3Star();
}

void StarChestButton::StarReachedToChest() {
    if (engine::ParticleSystem* burst = particles.get()) {
        burst->Stop(true);
        burst->Play();
    }
    if (engine::GameObject* container = Container.get()) {
        engine::Transform& t = container->transform();
        // A landing may come while the container still moves from the one before; two tweens on
        // the same scale would fight, so the old one goes first.
        tween::Kill(engine::Ref<engine::Object>(container), tween::property::Scale);
        earnTween = tween::DoScale(t, 0.9f, 0.05f).SetEase(engine::Ease::OutSine).OnComplete([self = engine::Ref<StarChestButton>(this)] {
            // The button or its container may be gone by the time the shrink ends, so both are
            // looked up again.
            StarChestButton* b = self.get();
            engine::GameObject* c = b ? b->Container.get() : nullptr;
            if (c) b->earnTween = tween::DoScale(c->transform(), 1.0f, 0.05f).SetEase(engine::Ease::InSine);
        });
    }
    // A landing of a flight that a newer one replaced must not drive the count below zero: the bar
    // would show more than the wallet holds and the chest could open early.
    notReachedStarCount = std::max(0, notReachedStarCount - 1);
    RefreshProgress();
    if (notReachedStarCount == 0)
        if (HomePlayButton* play = homePlayButton.get()) play->CheckForCrown();
}

void StarChestButton::OpenChest() {
    if (ChestOpenWindow::LiveCount() > 0) return;
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return;
    // Stars still in flight do not count: with a threshold of 20, a wallet of 20 and 3 stars
    // flying, 17 are shown and the progress dialog opens instead.
    if (ShownStars() < Game_Config::StarChest_StarCount) {
        windows->CreateWindow("StarChestWindow");
        return;
    }
    Window* shell = windows->CreateWindow(ChestOpenWindow::kName);
    auto* chest = shell ? dynamic_cast<ChestOpenWindow*>(shell->Content.get()) : nullptr;
    if (!chest) return;
    chest->ChestType = ChestOpenWindow::ChestTypeEnum::StarsChest;
    // Bound to the dialog: the stars are taken with the grant even when the home screen goes first.
    chest->OnShownCompletely.Connect(chest, [] {
        if (ResourceManager* wallet = ResourceManager::Instance())
            wallet->DecResourceValue(ResourceType::Star, Game_Config::StarChest_StarCount);
    });
}

}  // namespace Quorvel
