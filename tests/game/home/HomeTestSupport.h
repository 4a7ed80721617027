#pragma once
// A home test world: the home controller with a small arena table, the heart producer, the home's
// dialog layer over its registry and a sound facade, all awake and past their first frame.
#include <gtest/gtest.h>

#include <string>

#include "../shell/ShellUiTest.h"
#include "game/home/GameManager.h"
#include "game/home/HomeDialogTemplates.h"
#include "game/home/HomeHooks.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::testing {

class HomeTest : public ShellUiTest {
protected:
    static constexpr const char* kArenas =
        R"([{"Name":"A","Arena":1,"StartLevel":1,"EndLevel":20},{"Name":"B","Arena":2,"StartLevel":21,"EndLevel":40}])";

    HomeTest() {
        GameManager::Arenas.clear();
        HomeDialogTemplates::Register(world->templates());
        MatchDialogTemplates::Register(world->templates());
        windows = &ShellTemplates::BuildDialogLayer(world->CreateObject("Dialogs"), HomeDialogTemplates::HomeRegistry(), 100);
    }
    ~HomeTest() override {
        world.reset();
        GameManager::Arenas.clear();
        HomeShopHooks::HideShopPanelIfShown = nullptr;
    }

    // The controller (which makes the wallet) and the heart producer, through their first frame.
    GameManager& PlaceHome() {
        engine::GameObject& go = world->CreateObject("GameManager");
        go.SetActive(false);
        auto& home = go.AddComponent<GameManager>();
        home.arenasAsset = kArenas;
        go.SetActive(true);
        Place<HeartProducer>("HeartProducer");
        Step();
        wallet = ResourceManager::Instance();
        return home;
    }
    // Opens a dialog and runs past its pop-in; returns its body.
    template <class Body>
    Body* Open(const std::string& name) {
        if (!windows->CreateWindow(name)) return nullptr;
        StepSeconds(0.3);
        return Top<Body>(name);
    }
    template <class Body>
    Body* Top(const std::string& name) {
        std::vector<Window*> open = windows->GetWindows(name);
        return open.empty() ? nullptr : open.back()->gameObject().template GetComponentInChildren<Body>();
    }
    int OpenCount(const std::string& name) { return static_cast<int>(windows->GetWindows(name).size()); }
    int Amount(ResourceType type) const { return wallet->GetResourceValue(type); }

    WindowManager* windows = nullptr;
    ResourceManager* wallet = nullptr;
};

}  // namespace Quorvel::testing
