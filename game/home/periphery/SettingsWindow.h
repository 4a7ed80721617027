#pragma once
// "SettingsWindow": the music and sound switches (kept in the preference store, so they outlive
// sign-out), the support mail link, the way to the redeem-code dialog and sign-out.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/shell/GameButton.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class SettingsWindow : public WindowContent {
public:
    static constexpr const char* kName = "SettingsWindow";

    // "Mute" shows while that sound is on; "Unmute" while it is off.
    engine::Ref<GameButton> FxMuteButton;
    engine::Ref<GameButton> FxUnuteButton;
    engine::Ref<GameButton> MusicMuteButton;
    engine::Ref<GameButton> MusicUnmuteButton;

    void MuteFx();
    void UnmuteFx();
    void MuteMusic();
    void UnmuteMusic();
    // A mail to the support address with the device id as its subject. An address that is not a
    // plain mail address opens nothing (it could add fields to the link): an error is logged.
    void OpenSupportEmail();
    void OpenGiftCode();
    void Logout();
    void CloseWindow();

    // Percent-encoding of the link's parts: a space is %20 and a "+" is %2B.
    static std::string MyEscapeURL(std::string_view text);
    // The stored switches, at each home screen start: a present entry switches that sound off;
    // nothing is switched on.
    static void LoadConfigs();

    void Start() override;
};

}  // namespace Quorvel
