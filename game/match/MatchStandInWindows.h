#pragma once
// Plain stand-ins for the dialogs that end a match, until their full versions exist: the victory,
// out-of-moves, try-again and quit-question dialogs, each a titled shell with a line of text and
// its buttons. They apply no reward and sell nothing; every way out of the first three leads home
// through the match's covered switch (the try-again dialog can also replay the level), and the
// quit question quits or stays.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/ui/Label.h"
#include "game/shell/WindowContent.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

class MatchStandInWindow : public WindowContent {
public:
    enum class Kind { Victory, OutOfMoves, TryAgain, QuitQuestion };

    static constexpr const char* kVictory = "MatchVictoryWindow";
    static constexpr const char* kOutOfMoves = "OutOfMovesWindow";
    static constexpr const char* kTryAgain = "MatchTryAgainWindow";
    static constexpr const char* kQuitQuestion = "QuitMatchQuestionWindow";

    // Registers the four dialog templates; Registry() lists them for a scene's dialog manager.
    static void Register(engine::TemplateRegistry& templates);
    static std::vector<WindowManager::WindowHash> Registry();

    // The quit question's text: the crown variant while 1 to 3 crowns are at stake, else the heart
    // variant. During a match the wallet holds no crowns (the match parks them), so the parked
    // count is the one at stake.
    static std::string QuitQuestionText();
    // "Level  N" (two spaces) up to the last fixed level, "Random Level" above.
    static std::string LevelTitle(int level);

    Kind kind = Kind::Victory;
    engine::Ref<engine::Label> TitleLabel;
    engine::Ref<engine::Label> DescText;
    bool decidedToQuit = false;
    bool shouldLoadMatch = false;

    // Home (victory, out of moves, try again): closes; leaving happens once the dialog is gone.
    void CloseWindow();
    // Try again: plays the level again when a heart is left, else stays open.
    void OnStartClicked();
    // The quit question's Quit: closes and ends the level.
    void QuitMatch();

    void Start() override;
    void WindowClosed() override;
};

}  // namespace Quorvel
