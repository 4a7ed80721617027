#pragma once
// "BuyHelpWindow": sells three units of one pre-level booster or in-level tool for coins, cheaper
// while a weekly pass is active. Opened whenever the player asks for one of which none is left:
// from the start and try-again dialogs (boosters) and from the match (tools, which become the
// active tool once bought).
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/match/dialogs/PassDiscount.h"
#include "game/shell/GameButton.h"
#include "game/shell/ResourceType.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class BuyHelpWindow : public WindowContent {
public:
    static constexpr const char* kName = "BuyHelpWindow";
    static constexpr int kUnitsPerPurchase = 3;

    // One row of the offer table.
    struct Offer {
        ResourceType type;
        const char* title;
        const char* description;
        int basePrice;
        PassDiscount::Family family;
    };
    // The row for a type; none for a type the dialog does not sell.
    static std::optional<Offer> FindOffer(ResourceType type);

    engine::Ref<engine::GameObject> missleObject, bombObject, discoBallObject, hammerObject, boxingGloveObject,
        anvilObject, diceObject;
    engine::Ref<engine::Label> CostText, CostText2, DiscountCostText, DescText;
    engine::Ref<engine::Label> TitleLabel;  // the frame's title
    ResourceType helpType = ResourceType::None;
    engine::Ref<GameButton> NormalButton, DiscountButton;
    engine::Ref<engine::GameObject> GoldenMembershipIcon, SpecialMembershipIcon;

    // The base price (0 for a type outside the table), whether a pass discount applies, and what
    // the player pays.
    static int GetCost(ResourceType type, bool& discount, int& passPrice);

    // Opens the dialog in the current scene and shows the offer; null when it does not open.
    static BuyHelpWindow* Open(ResourceType type);

    // Shows the offer for a type of the table; closes the dialog for any other.
    void Show(ResourceType type);
    void Buy();
    // Closes the dialog; asked in the frame it opened (which the shell refuses, so that the tap
    // that opened it cannot close it), it closes at the next frame that allows it and sells
    // nothing meanwhile.
    void CloseWindow();

    void Update() override;

private:
    engine::GameObject* Picture(ResourceType type) const;
    bool Acting() const;

    bool closePending_ = false;
};

}  // namespace Quorvel
