#pragma once
// "OutOfMovesWindow": opens when the moves run out with goals still open and sells five more
// moves on a rising price ladder, with pieces dropped on the board from the second purchase on.
// Declined, it asks whether the player really quits; staying brings it back at the same price.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/board/ItemType.h"
#include "game/match/dialogs/PassDiscount.h"
#include "game/shell/GameButton.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class OutOfMovesWindow : public WindowContent {
public:
    static constexpr const char* kName = "OutOfMovesWindow";
    static constexpr int kMovesPerPurchase = 5;

    // The match the ladder counts for, by its serial (a later match never reads as this one), and
    // how many purchases it has had. A new match controller starts the ladder again.
    static inline uint64_t lastMatch = 0;
    static inline int boughtCount = 0;

    bool bought = false;
    // The pictures of the four packs: element k shows what purchase k + 1 gives.
    std::array<engine::Ref<engine::GameObject>, 4> helpsContainer;
    engine::Ref<engine::Label> CostText, CostText2, DiscountCostText;
    engine::Ref<GameButton> NormalButton, DiscountButton;
    engine::Ref<engine::GameObject> GoldenMembershipIcon, SpecialMembershipIcon;

    // The coins for purchase `count` + 1: 100, 200, 400, 400, then 500.
    static int LadderPrice(int count);
    // The pieces purchase `count` + 1 drops: none, a rocket, a rocket and a bomb, then also a
    // disco ball.
    static std::vector<ItemType> LadderPieces(int count);
    // The price of the next purchase, with the pass discount.
    static PassDiscount::Price NextPrice();

    void Buy();
    void CloseWindow();

    void Start() override;
    void WindowClosed() override;

private:
    bool Acting() const;
};

}  // namespace Quorvel
