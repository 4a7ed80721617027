#include "game/scenes/LoaderScene.h"

#include "engine/audio/AudioService.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/home/pass/MembershipPassWindow.h"
#include "game/home/periphery/NotificationManager.h"
#include "game/home/periphery/PeripheryWiring.h"
#include "game/scenes/SceneUi.h"
#include "game/sdkhost/DremblePaymentAdapter.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/sdkhost/DrembleCloudDiagnostics.h"
#include "game/sdkhost/DrembleSdkBootstrap.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/DrembleStartupPanel.h"
#include "game/shell/GameLoader.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/SaveProblemNotice.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace {

// The start-up screen under the starter: the title, the connection line and, once the SDK's
// start-up is blocked, its code with Retry and Exit.
void BuildStartupPanel(engine::Scene& scene) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::GameObject& root = scene.CreateObject("StartupPanel");
    SceneUi::MakeCanvas(root, 0);
    SceneUi::AddLabel(root, "Title", "Quorvel", 150, {1000, 220}, {0, 360}, true);
    auto& panel = root.AddComponent<DrembleStartupPanel>();
    panel.status = &SceneUi::AddLabel(root, "Status", DrembleStartupPanel::kConnectingText, 56, {1000, 200}, {0, 60});
    engine::GameObject& controls = SceneUi::Child(root, "BlockedControls", {1080, 400}, {0, -320});
    panel.blockedControls = &controls;
    panel.retryButton = &SceneUi::AddButton(controls, "Retry", "Retry", "button_green", {520, 170}, {0, 100});
    panel.exitButton = &SceneUi::AddButton(controls, "Exit", "Exit", "button_grey", {520, 170}, {0, -110});
    controls.SetActive(false);
}

}  // namespace

void BuildLoaderScene(engine::Scene& scene) {
    // The cloud layer answers the wallet and the SDK host from the first wake on, and its
    // diagnostics follow every save from then on.
    DrembleSnapshotProvider::InstallHooks();
    // The pass record answers the cloud layer, the reward grant and the match prices from then on.
    MembershipPassWindow::InstallHooks();
    DremblePaymentAdapter::InstallHooks();
    DrembleCloudDiagnostics::InstallHooks();
    DremblePaymentOverlay::InstallHooks();
    // The reminders, settings and redeem-code dialog reach the pass, the shop and the SDK host.
    PeripheryWiring::Install();
    // First in wake order: every later service reads the save store as it wakes.
    scene.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
    // Shows the player what went wrong with the saved progress, once a scene has dialogs.
    scene.CreateObject("SaveProblemNotice").AddComponent<SaveProblemNotice>();
    // The SDK host right after the save store: it rolls back interrupted grants before anything
    // else runs.
    scene.CreateObject("DrembleSdkBootstrap").AddComponent<DrembleSdkBootstrap>();
    scene.CreateObject("QuorvelGameConfigUpdater").AddComponent<QuorvelGameConfigUpdater>();
    scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();
    // The sound facade with its audio service (no device: the recording null backend).
    scene.CreateObject("SoundManager")
        .AddComponent<SoundManager>()
        .SetAudioService(engine::AudioService::CreateDefault(&engine::PreferenceStore::Current()));

    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag(engine::Camera::kMainTag);
    camera.AddComponent<engine::Camera>().backgroundColor = SceneUi::kCoverColor;
    BuildStartupPanel(scene);

    auto& starter = scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    starter.sceneName = "SplashScreen";
    starter.delay = 0.5f;
    starter.DisableLogging = false;
}

}  // namespace Quorvel
