#pragma once
// The match's test world with every dialog of the match and the home registered, plain stand-in
// dialogs for the refill and coin offers (so a test sees them asked for), a pass record the test
// sets, a counted go-to-match hook and a "Main" scene to leave for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../MatchTestSupport.h"
#include "game/match/MatchHooks.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/match/dialogs/OutOfMovesWindow.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/GameSceneLoader.h"

namespace Quorvel::testing {

class MatchDialogTest : public GameMatchTest {
public:
    MatchDialogTest() {
        for (const char* name : {"RefillHeartWindow", "NotEnoughCoinWindow"}) {
            world->templates().Register(name, [](engine::GameObject& root) {
                auto& shell = root.AddComponent<TitledWindow>();
                ShellTemplates::BuildShell(root, shell, {600, 400}, "");
            });
            windows->Windows.push_back({name, name});
        }
        windows->Windows.push_back({MatchDialogTemplates::kStartMatchWindow, MatchDialogTemplates::kStartMatchWindow});
        MatchHooks::GetMembershipPass = [this] { return pass; };
        MatchHooks::GotoMatch = [this] { ++gotoMatchCalls; };
        CloudSaveHooks::SaveNow = [this](const std::string& reason) { saves.push_back(reason); };
        world->scenes().Register("Main", [](engine::Scene&) {});
        wallet->SetResourceValue(ResourceType::Coin, 1000);
        OutOfMovesWindow::lastMatch = 0;
        OutOfMovesWindow::boughtCount = 0;
    }
    ~MatchDialogTest() override {
        world.reset();
        MatchHooks::GetMembershipPass = nullptr;
        MatchHooks::GotoMatch = nullptr;
        CloudSaveHooks::SaveNow = nullptr;
        OutOfMovesWindow::lastMatch = 0;
        OutOfMovesWindow::boughtCount = 0;
    }

    // Opens a dialog and runs its first frames; returns its body.
    template <class Body>
    Body* OpenDialog(const std::string& name) {
        Window* shell = windows->CreateWindow(name);
        if (!shell) return nullptr;
        Step(300);  // past the pop-in, so closes and taps are taken
        return Top<Body>(name);
    }
    // The body of the newest open dialog of that name.
    template <class Body>
    Body* Top(const std::string& name) {
        std::vector<Window*> open = windows->GetWindows(name);
        return open.empty() ? nullptr : open.back()->gameObject().template GetComponentInChildren<Body>();
    }
    int OpenCount(const std::string& name) { return static_cast<int>(windows->GetWindows(name).size()); }
    void ClickChild(engine::Component& body, const std::string& name) {
        engine::GameObject* go = body.gameObject().FindChild(name);
        ASSERT_NE(go, nullptr) << name;
        Click(*go);
    }
    // A switcher for the match to leave with; "Main" is a known, empty scene here.
    engine::Ref<GameSceneLoader> GiveMatchALoader() {
        auto& loader = world->CreateObject("GameSceneLoader").AddComponent<GameSceneLoader>();
        loader.currentSceneName = "MatchScene";
        match->gameSceneLoader = &loader;
        return engine::Ref<GameSceneLoader>(&loader);
    }
    // The switcher has begun its switch to `scene` (it destroys itself once the switch is over).
    bool SwitchBegun(const engine::Ref<GameSceneLoader>& loader, const std::string& scene) {
        return (loader && loader->isSwitching()) || world->scenes().GetSceneByName(scene) != nullptr;
    }
    int Amount(ResourceType type) const { return wallet->GetResourceValue(type); }
    // Steps until the dialog of that name has opened (the end of a won level takes a while).
    bool StepUntilOpened(const std::string& name, double maxMs = 30000) {
        const double until = Now() + maxMs / 1000.0;
        while (Now() < until) {
            if (Opened(name) > 0) return true;
            Frame();
        }
        return false;
    }

    std::optional<MembershipPassDiscounts> pass;
    int gotoMatchCalls = 0;
    std::vector<std::string> saves;
};

// A pass record with the default discounts; the tracks are active until the given times.
inline MembershipPassDiscounts PassUntil(int64_t golden, int64_t special) {
    MembershipPassDiscounts record;
    record.GoldenActiveUntil = golden;
    record.SpecialActiveUntil = special;
    return record;
}

}  // namespace Quorvel::testing
