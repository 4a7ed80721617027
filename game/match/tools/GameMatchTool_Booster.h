#pragma once
// What the four booster tools share: a release on a board piece runs the tool's board effect on
// the piece's cell; when the effect acts, a running tutorial moves on, one unit of the tool's
// resource is used and the pointer goes back to the default tool. A booster plays no move. When
// the effect does not act the tool stays for another try.
#include "game/match/tools/GameMatchTool.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

class ItemGrid;

class GameMatchTool_Booster : public GameMatchTool {
public:
    ResourceType resourceType() const { return resource_; }

    void HandlePointer(bool isPressed, bool isReleased, bool isHeldDown, engine::Vec3 pointerPosition) final;

protected:
    explicit GameMatchTool_Booster(ResourceType resource) : resource_(resource) {}

    // Whether the tool may act on this piece at all (the hammer's extra rules).
    virtual bool Accepts(Item&) { return true; }
    // The board effect on the piece's cell; true when it was applied.
    virtual bool Apply(ItemGrid& grid, Item& item) = 0;

private:
    ResourceType resource_;
};

}  // namespace Quorvel
