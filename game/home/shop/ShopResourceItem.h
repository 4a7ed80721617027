#pragma once
// One granted item on a shop tile: its icon and its amount ("x3" for tools, "2h" for unlimited
// hearts, the plain count for coins). Setting Type or Count to a new value refreshes the view.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

class ShopResourceItem : public engine::Component {
public:
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::Label> TextObject;
    const engine::Sprite* CoinIcon = nullptr;
    const engine::Sprite* RocketIcon = nullptr;
    const engine::Sprite* BombIcon = nullptr;
    const engine::Sprite* DiscoBallIcon = nullptr;
    const engine::Sprite* HammerIcon = nullptr;
    const engine::Sprite* AnvilIcon = nullptr;
    const engine::Sprite* BoxingGloveIcon = nullptr;
    const engine::Sprite* DiceIcon = nullptr;
    const engine::Sprite* InfiniteHeartIcon = nullptr;

    ResourceType Type() const { return type_; }
    int32_t Count() const { return count_; }
    void Type(ResourceType type);
    void Count(int32_t count);

    // What the amount label shows for count of type.
    static std::string AmountText(ResourceType type, int32_t count);
    void Refresh();

private:
    ResourceType type_ = ResourceType::None;
    int32_t count_ = 0;
    const engine::Sprite* templateIcon_ = nullptr;
    bool templateIconTaken_ = false;
};

}  // namespace Quorvel
