/*
 * Draws one granted item as an icon with an amount. The setters ignore an unchanged value and
 * otherwise call Refresh, which picks the sprite by type and takes the text from AmountText. A
 * type without an icon of its own falls back to the sprite the image had at the first Refresh.
 */
#include "game/home/shop/ShopResourceItem.h"

namespace Quorvel {

void ShopResourceItem::Type(ResourceType type) {
    if (type_ == type) return;
    type_ = type;
    Refresh();
}

void ShopResourceItem::Count(int32_t count) {
    if (count_ == count) return;
    count_ = count;
    Refresh();
}

std::string ShopResourceItem::AmountText(ResourceType type, int32_t count) {
    switch (type) {
        // The division cuts part hours: 7200000 ms gives "2h", 5400000 ms gives "1h".
        case ResourceType::InfiniteHeart: return std::to_string(count / 3'600'000) + "h";
        case ResourceType::Missle:
        case ResourceType::Bomb:
        case ResourceType::DiscoBall:
        case ResourceType::Hammer:
        case ResourceType::BoxingGlove:
        case ResourceType::Anvil:
        case ResourceType::Dice: return "x" + std::to_string(count);
        default: return std::to_string(count);
    }
}

void ShopResourceItem::Refresh() {
    engine::Image* icon = IconImage.get();
    // Taken only once, because afterwards the image holds a sprite set by this method, and that
    // would become the fallback.
    if (icon && !templateIconTaken_) {
        templateIcon_ = icon->sprite;  // what any other type shows
        templateIconTaken_ = true;
    }
    const engine::Sprite* sprite = templateIcon_;
    switch (type_) {
        case ResourceType::Coin: sprite = CoinIcon; break;
        case ResourceType::InfiniteHeart: sprite = InfiniteHeartIcon; break;
        case ResourceType::Missle: sprite = RocketIcon; break;
        case ResourceType::Bomb: sprite = BombIcon; break;
        case ResourceType::DiscoBall: sprite = DiscoBallIcon; break;
        case ResourceType::Hammer: sprite = HammerIcon; break;
        case ResourceType::BoxingGlove: sprite = BoxingGloveIcon; break;
        case ResourceType::Anvil: sprite = AnvilIcon; break;
        case ResourceType::Dice: sprite = DiceIcon; break;
        default: break;
    }
    if (icon) icon->sprite = sprite;
    if (engine::Label* text = TextObject.get()) text->text = AmountText(type_, count_);
}

}  // namespace Quorvel
