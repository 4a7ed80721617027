#pragma once
// The weekly pass's templates: the pass dialog with its row cells, the two paid-track offers, the
// collect effect and the home's pass button, plus the default season record the home holds.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

class MembershipPassButton;

struct PassDialogTemplates {
    static constexpr const char* kIndexCol = "PassIndexCol";
    static constexpr const char* kFreeCol = "PassFreeCol";
    static constexpr const char* kGoldenCol = "PassGoldenCol";
    static constexpr const char* kSpecialCol = "PassSpecialCol";
    static constexpr const char* kCollectEffect = "PassCollectEffect";

    static void Register(engine::TemplateRegistry& templates);
    // "MembershipPassWindow", "BuyGoldenPassWindow", "BuySpecialPassWindow".
    static std::vector<WindowManager::WindowHash> Registry();
    // The home's pass button with its badge at pos under parent; a tap opens the pass dialog.
    static MembershipPassButton& BuildPassButton(engine::GameObject& parent, engine::Vec2 pos);
    // Twenty rows of prizes: coins and boosters on the free track, more on the paid ones, with
    // unlimited hearts now and then; the default discounts.
    static std::string DefaultRecordText();
};

}  // namespace Quorvel
