#pragma once
// The templates of the match's dialogs (start level, buy booster, out of moves, quit question,
// try again, victory, crowns) and the dialog registries of the scenes that open them. Each dialog
// is a titled shell with its body on a child; pictures come from the sprite atlas.
#include <vector>

#include "engine/core/Templates.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

struct MatchDialogTemplates {
    static constexpr const char* kStartMatchWindow = "StartMatchWindow";
    static constexpr const char* kBuyHelpWindow = "BuyHelpWindow";
    static constexpr const char* kOutOfMovesWindow = "OutOfMovesWindow";
    static constexpr const char* kQuitMatchQuestionWindow = "QuitMatchQuestionWindow";
    static constexpr const char* kMatchTryAgainWindow = "MatchTryAgainWindow";
    static constexpr const char* kMatchVictoryWindow = "MatchVictoryWindow";
    static constexpr const char* kCrownWindow = "CrownWindow";

    static void Register(engine::TemplateRegistry& templates);
    // The match scene's dialogs. The heart, coin and shop offers they open ("RefillHeartWindow",
    // "NotEnoughCoinWindow", "ShopWindow") join the registries with their templates; until then
    // asking for them opens nothing.
    static std::vector<WindowManager::WindowHash> MatchRegistry();
    // The home's: the start dialog and the booster purchase it opens.
    static std::vector<WindowManager::WindowHash> HomeRegistry();
};

}  // namespace Quorvel
