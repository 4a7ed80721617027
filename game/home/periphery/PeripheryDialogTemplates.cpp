/*
 * Builds the settings, redeem-code and level-picker dialogs in code, plus the button that the
 * picker copies for each level. Register() gives the template registry a builder for each name,
 * and Registry() lists the three dialogs for the window manager, so a dialog needs an entry in
 * both. Each dialog builder creates the titled shell with Dialog(), adds controls to the returned
 * body and stores references to them in the body's fields, which the window class works with
 * later.
 */
#include "game/home/periphery/PeripheryDialogTemplates.h"

#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "game/home/periphery/GiftCodeWindow.h"
#include "game/home/periphery/SelectLevelToPlayWindow.h"
#include "game/home/periphery/SettingsWindow.h"
#include "game/shell/DialogBuilding.h"
#include "game/shell/GameButton.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

using engine::GameObject;
using engine::Vec2;

namespace {

using DialogBuilding::Box;
using DialogBuilding::Dialog;

engine::Image& Fill(GameObject& go, const char* sprite, engine::Color color = {1, 1, 1, 1}) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get(sprite);
    image.type = engine::ImageType::Sliced;
    image.color = color;
    return image;
}

// Labels are not raycast targets, so a tap on a caption reaches what lies beneath it, such as the
// input field under its typed text.
engine::Label& Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
                    Vec2 pos, engine::TextAlign align = engine::TextAlign::Center) {
    auto& label = Box(parent, name, size, pos).AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = align;
    label.raycastTarget = false;
    return label;
}

template <class Body, class Action>
GameButton& ActionButton(Body& body, const char* name, Vec2 pos, Vec2 size, const char* sprite, const char* text,
                         Action action) {
    return DialogBuilding::ActionButton(body, body.gameObject(), name, pos, size, sprite, text, action);
}

// One sound switch: a caption, and the "Mute" and "Unmute" buttons in one place. The template
// shows the switch off; the dialog shows it on when no mute entry is stored.
void SoundRow(SettingsWindow& body, const char* caption, float y, engine::Ref<GameButton>& mute,
              engine::Ref<GameButton>& unmute, void (SettingsWindow::*onMute)(), void (SettingsWindow::*onUnmute)()) {
    Text(body.gameObject(), std::string(caption) + "Caption", caption, 56, {400, 120}, {-170, y},
         engine::TextAlign::Left);
    // Both buttons sit at the same position, so only one of them may be active at a time. The name
    // is a temporary string whose pointer is good only until this call returns.
    GameButton& on = ActionButton(body, (std::string(caption) + "Mute").c_str(), {220, y}, {240, 130}, "button_green",
                                  "On", [onMute](SettingsWindow& b) { (b.*onMute)(); });
    GameButton& off = ActionButton(body, (std::string(caption) + "Unmute").c_str(), {220, y}, {240, 130},
                                   "button_grey", "Off", [onUnmute](SettingsWindow& b) { (b.*onUnmute)(); });
    // Starts the row in the muted state. SettingsWindow::Start() changes the buttons only when no
    // mute entry is stored, so a row that started with "On" visible would show a muted sound as
    // on.
    on.gameObject().SetActive(false);
    mute = &on;
    unmute = &off;
}

void BuildSettingsWindow(GameObject& root) {
    // The level button needs one more row of 170. Rows are measured down from the top edge, so the
    // space below the last one stays the same: its centre is at 595 - 960 = -365 with the bottom
    // edge at -595, or at 680 - 1130 = -450 with the edge at -680, 230 above the edge either way.
    const float height = PeripheryDialogTemplates::kLevelPickerOpener ? 1360 : 1190;
    auto& body = Dialog<SettingsWindow>(root, {860, height}, "Settings");
    const float top = height / 2;
    SoundRow(body, "Music", top - 260, body.MusicMuteButton, body.MusicUnmuteButton, &SettingsWindow::MuteMusic,
             &SettingsWindow::UnmuteMusic);
    SoundRow(body, "Sound", top - 420, body.FxMuteButton, body.FxUnuteButton, &SettingsWindow::MuteFx,
             &SettingsWindow::UnmuteFx);
    const Vec2 wide{600, 140};
    ActionButton(body, "SupportButton", {0, top - 620}, wide, "button_blue", "Support",
                 [](SettingsWindow& b) { b.OpenSupportEmail(); });
    ActionButton(body, "GiftCodeButton", {0, top - 790}, wide, "button_blue", "Redeem Code",
                 [](SettingsWindow& b) { b.OpenGiftCode(); });
    ActionButton(body, "LogoutButton", {0, top - 960}, wide, "button_red", "Sign Out",
                 [](SettingsWindow& b) { b.Logout(); });
    // This is a plain if on a constant, so the branch must compile in release builds too. The
    // picker's template is registered in both kinds of build; only this button depends on the
    // constant.
    if (PeripheryDialogTemplates::kLevelPickerOpener)
        ActionButton(body, "LevelPickerButton", {0, top - 1130}, wide, "button_grey", "Levels", [](SettingsWindow&) {
            if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(SelectLevelToPlayWindow::kName);
        });
}

void BuildGiftCodeWindow(GameObject& root) {
    TitledWindow* shell = nullptr;
    auto& body = Dialog<GiftCodeWindow>(root, {860, 760}, "Redeem Code", &shell);
    // The dialog decides when its close button may close it.
    if (GameObject* close = shell->CloseButton.get()) {
        auto* button = close->GetComponent<GameButton>();
        // Drops what the shell connected under its own pointer. Left in place, it would still act
        // on a tap beside the body's own decision.
        button->onClick.Disconnect(shell);
        body.closeButton = button;
    }
    Text(body.gameObject(), "Desc", "Enter your redeem code", 48, {760, 90}, {0, 150});
    GameObject& field = Box(body.gameObject(), "CodeInput", {700, 140}, {0, 10});
    Fill(field, "white", engine::Color::RGBA8(232, 236, 248));
    auto& input = field.AddComponent<engine::InputField>();
    engine::Label& typed = Text(field, "Text", "", 52, {660, 120}, {0, 0}, engine::TextAlign::Left);
    typed.color = engine::Color::RGBA8(30, 38, 74);
    typed.wrap = false;
    engine::Label& hint = Text(field, "Placeholder", "Code", 52, {660, 120}, {0, 0}, engine::TextAlign::Left);
    hint.color = engine::Color::RGBA8(140, 146, 170);
    input.textComponent = &typed;
    input.placeholder = &hint;
    input.characterLimit = GiftCodeWindow::kCodeLimit;
    body.giftCodeInput = &input;
    body.claimButton = &ShellTemplates::BuildButton(body.gameObject(), "ClaimButton", {0, -220}, {420, 160},
                                                    "button_green", "Claim");
}

// SelectLevelToPlayWindow::Start() copies this template, finds the GameButton in it and writes the
// caption, so the text stays empty here.
void BuildLevelButton(GameObject& root) {
    root.AddComponent<engine::RectTransform>().setSizeDelta({170, 110});
    GameButton& button = ShellTemplates::BuildButton(root, "Button", {0, 0}, {170, 110}, "button_blue", "");
    button.label->fontSize = 26;
    button.label->wrap = false;
}

void BuildSelectLevelToPlayWindow(GameObject& root) {
    auto& body = Dialog<SelectLevelToPlayWindow>(root, {980, 1560}, "Select Level");
    body.buttonPrefab = PeripheryDialogTemplates::kLevelButton;
    // Five cells of 180 fill the 900 units that remain in the 920-wide list after the viewport's
    // insets of 10 on each side. A 170 by 110 button leaves gaps of 10 and 16 between neighbours,
    // so these sizes have to change together.
    body.columns = 5;
    body.cellSize = {180, 126};

    // The edit toggle: while on, a tap on a level does nothing.
    GameObject& toggleObject = Box(body.gameObject(), "EditToggle", {90, 90}, {-380, 600});
    Fill(toggleObject, "white", engine::Color::RGBA8(232, 236, 248));
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    GameObject& check = Box(toggleObject, "Check", {72, 72}, {0, 0});
    auto& mark = Fill(check, "check", engine::Color::RGBA8(52, 160, 72));
    mark.type = engine::ImageType::Simple;
    // Lets a tap on the mark reach the toggle's box behind it.
    mark.raycastTarget = false;
    toggle.graphic = &mark;
    Text(body.gameObject(), "EditCaption", "Edit", 48, {300, 90}, {-170, 600}, engine::TextAlign::Left);
    body.editToggle = &toggle;

    // The level list: a scroll view over a tall content.
    GameObject& scroll = Box(body.gameObject(), "Levels", {920, 1240}, {0, -110});
    Fill(scroll, "white", engine::Color{0, 0, 0, 0.15f});
    GameObject& viewport = engine::CreateUiObject(scroll, "Viewport");
    viewport.GetComponent<engine::RectTransform>()->SetInsets(10, 10, 10, 10);
    viewport.AddComponent<engine::RectMask>();
    GameObject& content = engine::CreateUiObject(viewport, "Content");
    auto* contentRect = content.GetComponent<engine::RectTransform>();
    // With anchor and pivot at the top centre, the content grows downwards when
    // SelectLevelToPlayWindow::Start() sets its size, and level 1 stays at the top. 1,000 levels
    // in five columns make 200 rows of 126, or 25,200 units.
    contentRect->setAnchors({0.5f, 1}, {0.5f, 1});
    contentRect->setPivot({0.5f, 1});
    contentRect->setAnchoredPosition({0, 0});
    auto& view = scroll.AddComponent<engine::ScrollView>();
    view.viewport = viewport.GetComponent<engine::RectTransform>();
    view.content = contentRect;
    body.buttonContainer = &content;
}

}  // namespace

void PeripheryDialogTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(SettingsWindow::kName, BuildSettingsWindow);
    templates.Register(GiftCodeWindow::kName, BuildGiftCodeWindow);
    templates.Register(SelectLevelToPlayWindow::kName, BuildSelectLevelToPlayWindow);
    templates.Register(kLevelButton, BuildLevelButton);
}

// Pairs each window name with its template name. Both are the same constant here, and it must be
// one that Register() uses. The level button is left out because the picker instantiates it
// directly instead of opening it as a window.
std::vector<WindowManager::WindowHash> PeripheryDialogTemplates::Registry() {
    return {{SettingsWindow::kName, SettingsWindow::kName},
            {GiftCodeWindow::kName, GiftCodeWindow::kName},
            {SelectLevelToPlayWindow::kName, SelectLevelToPlayWindow::kName}};
}

}  // namespace Quorvel
