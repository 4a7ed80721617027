#pragma once
// "ChestOpenWindow": draws a chest's rewards (25 or 50 coins and two different boosters or tools),
// grants them one second after the dialog opens and flies the coins to the top bar when it has
// closed. The grant belongs to the dialog: closed before the second is up, it grants nothing and
// the chest stays waiting.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Label.h"
#include "game/shell/ResourceType.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class ChestOpenWindow : public WindowContent {
public:
    static constexpr const char* kName = "ChestOpenWindow";
    static constexpr double kGrantDelaySeconds = 1;

    enum class ChestTypeEnum : int32_t { StarsChest = 0, LevelsChest = 1 };

    // Places of the reward pictures and their labels: coins first, then the two items.
    std::array<engine::Ref<engine::GameObject>, 3> ItemsContainers;
    std::array<engine::Ref<engine::Label>, 3> ItemCountsText;
    engine::Ref<engine::Animator> ChestAnimator;
    // Drawn when the dialog starts, in grant order.
    std::vector<std::pair<ResourceType, int32_t>> items;
    engine::Event<ResourceType, int32_t> OnResourceIncreased;
    // After the grant: the opener marks its chest as opened here.
    engine::Event<> OnShownCompletely;
    ChestTypeEnum ChestType = ChestTypeEnum::LevelsChest;

    // The boosters and tools a chest can hold, one of each at most.
    static const std::vector<ResourceType>& ItemPool();
    // The picture of a reward.
    static const char* SpriteOf(ResourceType type);
    // Chest dialogs alive, shown or still closing: a chest must not be opened a second time while
    // one of them may still grant.
    static int LiveCount() { return liveCount_; }

    bool granted() const { return granted_; }

    void GiveItems();
    void CloseWindow();
    void Recieve() { CloseWindow(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void WindowClosed() override;

private:
    void Draw();
    void Place(size_t slot, ResourceType type, int32_t amount);

    static inline int liveCount_ = 0;
    bool counted_ = false;
    bool granted_ = false;
};

}  // namespace Quorvel
