#pragma once
// What the four booster buttons share: below the tool's unlock level the button shows its lock
// (decided once, before the first frame); it shows the wallet's stock of the tool's resource and
// follows the wallet while RealtimeUpdate is set; a click on an unlocked button switches its tool
// on, or back to the block picker when it is already the current tool.
#include <cstdint>

#include "game/match/GameMatch.h"
#include "game/match/tools/MatchToolButton.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

class MatchToolButton_Booster : public MatchToolButton {
public:
    bool RealtimeUpdate = true;

    ResourceType resourceType() const { return resource_; }
    GameMatch::ToolType toolType() const { return tool_; }
    // The level from which the tool may be used (read from the configuration when asked, so a
    // remote value that arrived before the match counts).
    int32_t unlockLevel() const { return *unlockLevel_; }

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

protected:
    MatchToolButton_Booster(ResourceType resource, GameMatch::ToolType tool, const int32_t* unlockLevel)
        : resource_(resource), tool_(tool), unlockLevel_(unlockLevel) {}

private:
    void OnResourceValueChanged(ResourceType type, int32_t value);

    ResourceType resource_;
    GameMatch::ToolType tool_;
    const int32_t* unlockLevel_;
};

}  // namespace Quorvel
