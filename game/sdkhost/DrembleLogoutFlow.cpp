#include "game/sdkhost/DrembleLogoutFlow.h"

#include <exception>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/home/HomeHooks.h"
#include "game/home/HomePlayButton.h"
#include "game/home/StarChestButton.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "sdk/KelmMainThreadDispatcher.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

namespace {

using engine::Log;

void ShowOverlay(const std::string& text) {
    if (SdkHostHooks::ShowBusyOverlay) SdkHostHooks::ShowBusyOverlay(text);
}
void HideOverlay() {
    if (SdkHostHooks::HideBusyOverlay) SdkHostHooks::HideBusyOverlay();
}
void LogFlowError(const std::exception& e) { Log::Error(std::string("[Logout] 流程异常：") + e.what()); }

// One step after the SDK has signed out: whatever it throws is logged and the sequence goes on,
// since the reload that ends it builds everything again.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogFlowError(e);
    }
}

}  // namespace

std::vector<std::string> DrembleLogoutFlow::AccountKeys() {
    return {Game_Config::SaveResourceKey,
            Game_Config::MembershipPassKey,
            Game_Config::InfiniteHeartExpireTimeKey,
            Game_Config::HeartProducerCalculateTimeKey,
            Game_Config::LevelChest_LastOpenedKey,
            "Snapshot.walletSavedAt",
            "Snapshot.membershipPassClaims"};
}

bool DrembleLogoutFlow::IsPreservedPersistentRoot(const engine::GameObject& root, const engine::GameObject* hostObject) {
    if (&root == hostObject) return true;
    if (root.name() == FloatingTextManager::kObjectName) return true;
    if (root.name() == YaravoSDK::KelmMainThreadDispatcher::kDriverObjectName) return true;
    if (SdkHostHooks::IsBusyOverlayObject && SdkHostHooks::IsBusyOverlayObject(root)) return true;
    // The tween library keeps no scene objects, so there is nothing of it to spare here.
    return false;
}

std::vector<engine::GameObject*> DrembleLogoutFlow::CollectAccountRoots(const engine::GameObject* hostObject) {
    std::vector<engine::GameObject*> roots;
    for (engine::GameObject* root : engine::World::Current().scenes().persistentScene().GetRootGameObjects())
        if (root && !root->IsDestroying() && !IsPreservedPersistentRoot(*root, hostObject)) roots.push_back(root);
    return roots;
}

bool DrembleLogoutFlow::RequestLogout() {
    if (_isLoggingOut) return false;
    DrembleSdkBootstrap* host = DrembleSdkBootstrap::Instance();
    if (!host) return false;
    _isLoggingOut = true;
    host->StartRoutine(LogoutRoutine(host));
    return true;
}

void DrembleLogoutFlow::Fail() {
    _isLoggingOut = false;
    HideOverlay();
    FloatingTextManager::Show(FailedText);
}

engine::Routine DrembleLogoutFlow::LogoutRoutine(DrembleSdkBootstrap* host) {
    ShowOverlay(SigningOutText);
    try {
        if (!YaravoSDK::YaravoSdkKelm::SignOut()) {
            Fail();
            co_return;
        }
    } catch (const std::exception& e) {
        LogFlowError(e);
        Fail();
        co_return;
    }

    // Signed out: from here on a failure must not leave the game running without an SDK and with
    // half the account gone, so every step is tried and the reload comes in any case.
    Step([] { YaravoSDK::YaravoSdkKelm::ResetForColdStart(); });
    Step([] {
        if (HomeShopHooks::CancelAllNotifications) HomeShopHooks::CancelAllNotifications();
        // The home's process-wide values belong to the old account, as a restart resets them.
        HomePlayButton::Init();
        StarChestButton::Init();
    });
    Step([] {
        for (const std::string& key : AccountKeys())
            if (PlayerPrefsHelper::HasKey(key)) PlayerPrefsHelper::DeleteKey(key);
        PlayerPrefsHelper::ForceSave();
    });
    engine::GameObject* hostObject = &host->gameObject();
    Step([hostObject] {
        for (engine::GameObject* root : CollectAccountRoots(hostObject)) root->Destroy();
    });

    // The destroyed services are freed after this frame's end; the next account's services must
    // not wake while the old ones still run their destroy hooks.
    co_await engine::WaitFrame{};

    engine::SceneManager& scenes = engine::World::Current().scenes();
    if (engine::Scene* active = scenes.activeScene()) scenes.MoveGameObjectToScene(*hostObject, *active);
    DrembleSdkBootstrap::ResetInstanceForColdStart(host);
    HideOverlay();
    scenes.LoadScene(ReloadSceneName, engine::LoadSceneMode::Single);
}

}  // namespace Quorvel
