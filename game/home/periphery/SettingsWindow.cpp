/*
 * Runs the settings dialog: each sound switch swaps its two buttons, stores the choice and then
 * tells the audio service. LoadConfigs() applies the stored choices to the audio service without
 * needing a dialog, while Start() only brings the buttons in line with them. Support opens a mail
 * link, and the redeem-code and sign-out buttons go through PeripheryHooks.
 */
#include "game/home/periphery/SettingsWindow.h"

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/home/periphery/PeripheryHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

namespace {

engine::AudioService* Audio() {
    SoundManager* sound = SoundManager::Instance();
    return sound ? sound->audioService() : nullptr;
}

void Show(const engine::Ref<GameButton>& button, bool shown) {
    if (GameButton* b = button.get()) b->gameObject().SetActive(shown);
}

// The switch is kept across restarts, so it is flushed at once.
void StoreSwitch(const std::string& key, bool muted) {
    // Start() and LoadConfigs() test only whether the key exists, not its value. Switching a sound
    // on must therefore delete the key; a stored 0 would still count as muted.
    engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
    if (muted) prefs.SetInt(key, 1);
    else prefs.DeleteKey(key);
    if (!prefs.Flush()) engine::Log::Warning("[SettingsWindow] the sound switch could not be saved yet");
}

}  // namespace

// Handles only missing entries, because the template already shows both sounds as off.
void SettingsWindow::Start() {
    engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
    if (!prefs.HasKey(Game_Config::SettingFxMuteKey)) {
        Show(FxMuteButton, true);
        Show(FxUnuteButton, false);
    }
    if (!prefs.HasKey(Game_Config::SettingMusicMuteKey)) {
        Show(MusicMuteButton, true);
        Show(MusicUnmuteButton, false);
    }
}

// The choice is stored even when there is no audio service; LoadConfigs() can then apply it at a
// later home screen start.
void SettingsWindow::MuteFx() {
    Show(FxMuteButton, false);
    Show(FxUnuteButton, true);
    StoreSwitch(Game_Config::SettingFxMuteKey, true);
    if (engine::AudioService* audio = Audio()) audio->setEffectsMuted(true);
}

void SettingsWindow::UnmuteFx() {
    Show(FxMuteButton, true);
    Show(FxUnuteButton, false);
    StoreSwitch(Game_Config::SettingFxMuteKey, false);
    if (engine::AudioService* audio = Audio()) audio->setEffectsMuted(false);
}

void SettingsWindow::MuteMusic() {
    Show(MusicMuteButton, false);
    Show(MusicUnmuteButton, true);
    StoreSwitch(Game_Config::SettingMusicMuteKey, true);
    if (engine::AudioService* audio = Audio()) audio->setMusicMuted(true);
}

void SettingsWindow::UnmuteMusic() {
    Show(MusicMuteButton, true);
    Show(MusicUnmuteButton, false);
    StoreSwitch(Game_Config::SettingMusicMuteKey, false);
    if (engine::AudioService* audio = Audio()) audio->setMusicMuted(false);
}

void SettingsWindow::LoadConfigs() {
    engine::AudioService* audio = Audio();
    if (!audio) return;
    engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
    if (prefs.HasKey(Game_Config::SettingMusicMuteKey)) audio->setMusicMuted(true);
    if (prefs.HasKey(Game_Config::SettingFxMuteKey)) audio->setEffectsMuted(true);
}

std::string SettingsWindow::MyEscapeURL(std::string_view text) { return engine::PercentEncode(text); }

void SettingsWindow::OpenSupportEmail() {
    const std::string& address = Game_Config::SupportEmail;
    if (!engine::AppServices::IsValidMailAddress(address)) {
        // The rejected address is encoded before it goes into the log, so spaces and control
        // characters in it show up as % codes.
        engine::Log::Error("[SettingsWindow] the support address \"" + MyEscapeURL(address) +
                           "\" is not a plain mail address; no mail link is opened");
        return;
    }
    // The device id is encoded so that a character such as "&" or "#" in it cannot end the subject
    // early.
    const std::string link = "mailto:" + address + "?subject=" + MyEscapeURL(engine::AppServices::DeviceUniqueId()) +
                             "&body=" + MyEscapeURL("");
    engine::AppServices::OpenUrl(link);
}

namespace {

// An empty std::function throws when called, so the entry itself is tested before its answer is
// asked for.
bool SdkHostExists() { return PeripheryHooks::SdkHostExists && PeripheryHooks::SdkHostExists(); }

}  // namespace

void SettingsWindow::OpenGiftCode() {
    if (!SdkHostExists() || !PeripheryHooks::GiftCodeOpen) {
        engine::Log::Warning("[SettingsWindow] SDK 引导器未就绪，无法打开兑换码窗口");
        return;
    }
    PeripheryHooks::GiftCodeOpen();
}

void SettingsWindow::Logout() {
    if (!SdkHostExists() || !PeripheryHooks::RequestLogout) {
        engine::Log::Warning("[SettingsWindow] SDK 引导器未就绪，无法登出");
        return;
    }
    // The host was found just above, so false here means that a sign-out is already running.
    if (!PeripheryHooks::RequestLogout()) engine::Log::Warning("[SettingsWindow] 登出已在进行中，忽略重复点击");
}

void SettingsWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

}  // namespace Quorvel
