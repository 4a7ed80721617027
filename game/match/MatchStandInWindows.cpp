/*
 * Builds four plain match dialogs from one body component whose kind selects the title, text,
 * buttons and way out. Register ties each template name to Build, which sets the body's fields
 * before Start reads them to write the labels. A button mostly just closes the shell; where the
 * player goes next is decided in WindowClosed, from the kind and the flag OnStartClicked sets.
 * Quitting differs: QuitMatch ends the level through GameMatch.
 */
#include "game/match/MatchStandInWindows.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameMatch.h"
#include "game/shell/GameButton.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"
#include "game/shell/Window.h"

namespace Quorvel {

namespace {

using Kind = MatchStandInWindow::Kind;

constexpr engine::Vec2 kSize{900, 760};

// Without a wallet, or with a stored level below 2, the result is 1; a stored 7 stays 7.
int CurrentLevel() {
    const ResourceManager* wallet = ResourceManager::Instance();
    const int level = wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0;
    return level < 2 ? 1 : level;
}

// The scene switcher is reached through the running match, so without a match or its switcher the
// scene stays and only an error is logged.
void LeaveToHome() {
    GameMatch* match = GameMatch::Instance();
    GameSceneLoader* loader = match ? match->gameSceneLoader.get() : nullptr;
    if (!loader) {
        engine::Log::Error("No scene switcher to leave the match with");
        return;
    }
    loader->LoadScene("Main");
}

// A titled shell, a text line and one or two buttons side by side near the bottom.
void Build(engine::GameObject& root, Kind kind) {
    auto& shell = root.AddComponent<TitledWindow>();
    ShellTemplates::BuildShell(root, shell, kSize, "");
    engine::GameObject& bodyObject = engine::CreateUiObject(root, "Body");
    bodyObject.GetComponent<engine::RectTransform>()->SetInsets(0, 0, 0, 0);
    auto& body = bodyObject.AddComponent<MatchStandInWindow>();
    body.kind = kind;
    body.TitleLabel = shell.BuildingTitleLabel;

    engine::GameObject& descObject = engine::CreateUiObject(bodyObject, "Desc");
    descObject.GetComponent<engine::RectTransform>()->SetInsets(60, 180, 60, 260);
    auto& desc = descObject.AddComponent<engine::Label>();
    desc.fontSize = 50;
    desc.color = engine::Color{1, 1, 1, 1};
    body.DescText = &desc;

    // Half the height down and 140 back up: -760 / 2 + 140 = -240. Paired buttons sit at -190 and
    // 190, 380 apart, so their width of 340 leaves a gap of 40.
    const float y = -kSize.y / 2 + 140;
    auto button = [&](const char* name, float x, const char* sprite, const char* text) -> GameButton& {
        return ShellTemplates::BuildButton(bodyObject, name, {x, y}, {340, 150}, sprite, text);
    };
    // The handlers hold this reference and test it on each click, so a click after the body is
    // gone does nothing.
    engine::Ref<MatchStandInWindow> self(&body);
    switch (kind) {
        case Kind::Victory:
        case Kind::OutOfMoves:
            button("HomeButton", 0, "button_green", "Home").onClick.Connect(&body, [self] {
                if (self) self->CloseWindow();
            });
            break;
        case Kind::TryAgain:
            button("HomeButton", -190, "button_blue", "Home").onClick.Connect(&body, [self] {
                if (self) self->CloseWindow();
            });
            button("StartButton", 190, "button_green", "Try again").onClick.Connect(&body, [self] {
                if (self) self->OnStartClicked();
            });
            break;
        case Kind::QuitQuestion:
            button("QuitButton", -190, "button_red", "Quit").onClick.Connect(&body, [self] {
                if (self) self->QuitMatch();
            });
            button("StayButton", 190, "button_green", "Stay").onClick.Connect(&body, [self] {
                if (self) self->CloseWindow();
            });
            break;
    }
}

}  // namespace

void MatchStandInWindow::Register(engine::TemplateRegistry& templates) {
    templates.Register(kVictory, [](engine::GameObject& root) { Build(root, Kind::Victory); });
    templates.Register(kOutOfMoves, [](engine::GameObject& root) { Build(root, Kind::OutOfMoves); });
    templates.Register(kTryAgain, [](engine::GameObject& root) { Build(root, Kind::TryAgain); });
    templates.Register(kQuitQuestion, [](engine::GameObject& root) { Build(root, Kind::QuitQuestion); });
}

std::vector<WindowManager::WindowHash> MatchStandInWindow::Registry() {
    return {{kVictory, kVictory}, {kOutOfMoves, kOutOfMoves}, {kTryAgain, kTryAgain}, {kQuitQuestion, kQuitQuestion}};
}

// A match parks the crowns at its start, so lastCrown is read while one runs, and the wallet only
// without one. Counts 1 to 3 give the crown text; 0 or 4 give the heart text.
std::string MatchStandInWindow::QuitQuestionText() {
    int crowns = 0;
    if (GameMatch::Instance()) crowns = GameMatch::lastCrown;
    else if (const ResourceManager* wallet = ResourceManager::Instance())
        crowns = wallet->GetResourceValue(ResourceType::Crown);
    return crowns >= 1 && crowns <= 3 ? "You will lose the crown after leaving" : "You lose 1 heart after exiting";
}

// Level 600 is still shown by number and 601 is not, the same bound above which ChooseLevelIndex
// picks a random file.
std::string MatchStandInWindow::LevelTitle(int level) {
    return level <= 600 ? "Level  " + std::to_string(level) : "Random Level";
}

void MatchStandInWindow::Start() {
    std::string title, text;
    switch (kind) {
        case Kind::Victory:
            title = LevelTitle(CurrentLevel());
            // Given a star bar, ShowMatchResultWindow stores the stars and points before it opens
            // the victory dialog, so they are current here; a negative star count shows as 0.
            text = "Level complete!\nStars: " + std::to_string(std::max(0, GameMatch::lastMatchResult.starCount)) +
                   "   Score: " + std::to_string(GameMatch::lastMatchResult.point);
            break;
        case Kind::OutOfMoves:
            title = "Out of Moves";
            text = "No moves left.";
            break;
        case Kind::TryAgain:
            title = LevelTitle(CurrentLevel());
            text = "Level failed.";
            break;
        case Kind::QuitQuestion:
            title = "Quit Level";
            text = QuitQuestionText();
            break;
    }
    if (engine::Label* label = TitleLabel.get()) label->text = title;
    if (engine::Label* label = DescText.get()) label->text = text;
}

void MatchStandInWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

void MatchStandInWindow::OnStartClicked() {
    if (kind != Kind::TryAgain) return;
    if (HeartProducer* hearts = HeartProducer::Instance()) hearts->Refresh();
    const ResourceManager* wallet = ResourceManager::Instance();
    // With no heart left this dialog stays open and shouldLoadMatch stays unset, so a later close
    // by Home still leaves the match.
    if (!wallet || wallet->GetResourceValue(ResourceType::Heart) <= 0) {
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow("RefillHeartWindow");
        return;
    }
    // No booster tiles here: the retry starts without pre-level boosters.
    GameMatch::boosters = std::vector<ItemType>{};
    // Set before closing, because WindowClosed reads it to choose between a new match and the home
    // scene.
    shouldLoadMatch = true;
    CloseWindow();
}

void MatchStandInWindow::QuitMatch() {
    if (kind != Kind::QuitQuestion) return;
    Window* shell = window.get();
    // The level ends only once the shell has agreed to close; a refusal leaves the match running.
    if (!shell || !shell->TryClose()) return;
    decidedToQuit = true;
    if (GameMatch* match = GameMatch::Instance()) match->QuitMatch();
}

void MatchStandInWindow::WindowClosed() {
    switch (kind) {
        // Stay returns to the match, and after Quit the next step belongs to GameMatch, so closing
        // leads nowhere by itself.
        case Kind::QuitQuestion: return;
        case Kind::TryAgain:
            if (WindowManager* windows = WindowManager::Instance()) windows->CloseAllWindowsAndMenus();
            if (shouldLoadMatch) {
                SceneLoader::LoadScene("MatchLoader");
                return;
            }
            LeaveToHome();
            return;
        case Kind::Victory:
        case Kind::OutOfMoves: LeaveToHome(); return;
    }
}

}  // namespace Quorvel
