#pragma once
// One shop tile: title, price, icon, discount tag, the items it grants and, for a timed offer, a
// countdown that hides the tile when the offer ends. Tapping it buys the product.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/home/shop/ShopItemDetail.h"

namespace Quorvel {

class ShopItem : public engine::Component {
public:
    static constexpr double kCountdownStepSeconds = 0.2;
    static constexpr int64_t kNoEndMs = 1000LL * 24 * 3600 * 1000;  // "no end": a thousand days on

    std::string shopResourceItemPrefab;       // templates for "it" and "sit" lines
    std::string shopResourceItemSmallPrefab;
    engine::Ref<engine::Label> TitleText, PriceText, RemainingTimeText, OffTagText;
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::GameObject> RemainingTimeContainer;
    engine::Ref<engine::GameObject> resourceItemsContainer;
    engine::Ref<engine::GameObject> resourceItemsSmallContainer;  // may be absent
    std::vector<const engine::Sprite*> Icons;
    engine::Ref<engine::GameObject> OffTag;

    const ShopItemInfo& itemInfo() const { return _itemInfo; }
    // Sets the entry and refreshes the tile when it differs from the one shown.
    void itemInfo(const ShopItemInfo& info);

    // Bound to the tile's button: buys the entry.
    void OnClicked();
    // Whole days, hours, minutes and seconds joined by ":" without leading zeros ("1:2:3:4").
    static std::string GetRemainingTimeText(int64_t remainingMs);
    // "yyyy-MM-dd HH:mm:ss" as a local time of the device, in UTC milliseconds; none for any other
    // text.
    static std::optional<int64_t> ParseLocalTime(std::string_view text);

    void Refresh();

private:
    engine::Routine Countdown(int64_t endMs);
    void ClearItemViews();
    void AddItemView(engine::GameObject* parent, const std::string& prefab, const ResourceItemDetail& line);

    ShopItemInfo _itemInfo;
    bool hasInfo_ = false;
};

}  // namespace Quorvel
