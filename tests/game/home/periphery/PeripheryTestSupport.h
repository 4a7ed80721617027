#pragma once
// A home test world with the settings, redeem-code and level-picker dialogs in its registry, the
// reminders going to a recording backend, a stand-in of the SDK host's redeem-code controller
// behind the hooks, and a reader of the toasts on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../HomeTestSupport.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Label.h"
#include "game/home/HomeHooks.h"
#include "game/home/periphery/PeripheryDialogTemplates.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/shell/FloatingTextManager.h"

namespace Quorvel::testing {

// Answers as the SDK host's controller does: one outcome per redeem, and a claim while one runs
// is ignored without an outcome.
struct FakeRedeemController {
    bool redeeming = false;
    std::vector<std::string> sent;
    engine::Event<bool, const std::string&> finished;
    // When set, Redeem answers at once, inside the call (as for a code it refuses).
    std::optional<std::pair<bool, std::string>> answerAtOnce;

    void Install() {
        PeripheryHooks::SdkHostExists = [] { return true; };
        PeripheryHooks::GiftCodeExists = [] { return true; };
        PeripheryHooks::GiftCodeIsRedeeming = [this] { return redeeming; };
        PeripheryHooks::GiftCodeRedeem = [this](const std::string& code) {
            if (redeeming) return;
            sent.push_back(code);
            redeeming = true;
            if (answerAtOnce) Finish(answerAtOnce->first, answerAtOnce->second);
        };
        PeripheryHooks::GiftCodeOnRedeemFinished = [this](std::function<void(bool, const std::string&)> fn) {
            return finished.Connect(std::move(fn));
        };
    }
    void Finish(bool ok, const std::string& message) {
        redeeming = false;
        finished.Raise(ok, message);
    }
};

class PeripheryTest : public HomeTest {
protected:
    PeripheryTest() {
        PeripheryHooks::ResetAll();
        PeripheryDialogTemplates::Register(world->templates());
        for (const WindowManager::WindowHash& entry : PeripheryDialogTemplates::Registry()) windows->Windows.push_back(entry);
        auto backend = std::make_unique<engine::RecordingNotificationBackend>();
        notifications = backend.get();
        engine::LocalNotifications::SetBackend(std::move(backend));
        PeripheryHooks::ShowBusyOverlay = [this](const std::string& message) { overlay.push_back("show " + message); };
        PeripheryHooks::HideBusyOverlay = [this] { overlay.push_back("hide"); };
    }
    ~PeripheryTest() override {
        world.reset();
        PeripheryHooks::ResetAll();
        HomeShopHooks::CancelAllNotifications = nullptr;
        engine::LocalNotifications::SetBackend(nullptr);
    }

    // The toasts on screen, oldest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        FloatingTextManager* m = FloatingTextManager::Instance();
        if (!m) return out;
        for (size_t i = 0; i < m->gameObject().childCount(); ++i) {
            engine::GameObject* c = m->gameObject().child(i);
            if (c->name() == "FloatingText" && !c->IsDestroying())
                out.push_back(c->FindChild("Text")->GetComponent<engine::Label>()->text);
        }
        return out;
    }
    // Waits until the toasts are gone, so the next one is alone on screen.
    void ClearToasts() { StepSeconds(2); }

    engine::RecordingNotificationBackend* notifications = nullptr;
    std::vector<std::string> overlay;  // what was asked of the busy overlay, in order
};

}  // namespace Quorvel::testing
