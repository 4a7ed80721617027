/*
 * Ties a tool button to the wallet and to the running match. Start settles lock or button,
 * subscribes to the wallet and then reads the stock once; later changes come through
 * OnResourceValueChanged, which ignores other resources. A click goes to the base class first and
 * then to GameMatch.
 */
#include "game/match/tools/MatchToolButton_Booster.h"

#include "game/shell/ResourceManager.h"

namespace Quorvel {

void MatchToolButton_Booster::Start() {
    ResourceManager* wallet = ResourceManager::Instance();
    // Without a wallet the level counts as 0. The unlock level itself is already enough: level 10
    // against unlock level 10 is not locked.
    const int32_t level = wallet ? wallet->GetResourceValue(ResourceType::CurrentLevel) : 0;
    const bool locked = level < unlockLevel();
    ShowButton(!locked);
    ShowLock(locked);
    if (!wallet) return;
    if (RealtimeUpdate)
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t value) {
            OnResourceValueChanged(type, value);
        });
    Count(wallet->GetResourceValue(resource_));
}

void MatchToolButton_Booster::OnDestroy() {
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

void MatchToolButton_Booster::OnResourceValueChanged(ResourceType type, int32_t value) {
    if (type == resource_) Count(value);
}

void MatchToolButton_Booster::OnPointerClick(const engine::PointerEventData& e) {
    MatchToolButton::OnPointerClick(e);
    if (!ShowButton()) return;  // locked: the click only raises OnClick
    GameMatch* match = GameMatch::Instance();
    if (!match || match->isEditMode) return;
    if (match->currentToolType == tool_) match->DeactiveCurrentTool(true);
    else match->ActiveTool(tool_);
}

}  // namespace Quorvel
