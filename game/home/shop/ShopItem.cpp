/*
 * Shows one catalogue entry as a tile and keeps it current while its offer runs. A new entry is
 * stored and drawn by Refresh, which empties both item rows, decides from the end time whether the
 * tile is visible, and then fills the texts, the icon and the rows. For a timed offer Refresh
 * starts Countdown, and Countdown calls Refresh again at the end, which then hides the tile. A
 * click goes the other way and hands the entry's id to the shop manager.
 */
#include "game/home/shop/ShopItem.h"

#include <cctype>
#include <ctime>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "game/home/shop/ShopManager.h"
#include "game/home/shop/ShopResourceItem.h"

namespace Quorvel {

void ShopItem::itemInfo(const ShopItemInfo& info) {
    // The flag lets the very first entry through even if it equals a default-constructed one, so
    // the tile is drawn at least once.
    if (hasInfo_ && _itemInfo == info) return;
    _itemInfo = info;
    hasInfo_ = true;
    Refresh();
}

void ShopItem::OnClicked() {
    if (ShopManager* shop = ShopManager::Instance()) shop->Purchase(_itemInfo.Id);
}

std::string ShopItem::GetRemainingTimeText(int64_t remainingMs) {
    // Part seconds are cut and a negative rest counts as zero. For 93784000 ms, s is 93784: 1 day,
    // 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, giving "1:2:3:4".
    const int64_t s = std::max<int64_t>(0, remainingMs / 1000);
    return std::to_string(s / 86400) + ":" + std::to_string(s / 3600 % 24) + ":" + std::to_string(s / 60 % 60) + ":" +
           std::to_string(s % 60);
}

std::optional<int64_t> ShopItem::ParseLocalTime(std::string_view t) {
    // Exactly "dddd-dd-dd dd:dd:dd".
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    // Equal lengths let the loop below index both texts with the same i.
    if (t.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < t.size(); ++i)
        if (kShape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != kShape[i]) return std::nullopt;
    // The shape check has already proved that these positions hold digits, so num needs no check
    // of its own.
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
        return v;
    };
    std::tm tm{};
    tm.tm_year = num(0, 4) - 1900;
    tm.tm_mon = num(5, 2) - 1;
    tm.tm_mday = num(8, 2);
    tm.tm_hour = num(11, 2);
    tm.tm_min = num(14, 2);
    tm.tm_sec = num(17, 2);
    // A negative value makes mktime work out for itself whether daylight saving applies at that
    // time.
    tm.tm_isdst = -1;
    // mktime normalises tm in place, so the month and day as written are kept for the comparison
    // after it.
    const int mon = tm.tm_mon, day = tm.tm_mday;
    // Digits alone cannot give a negative hour, minute or second, but month "00" becomes -1 and
    // day "00" stays 0, so these two need a lower bound as well.
    if (mon < 0 || mon > 11 || day < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59) return std::nullopt;
    const std::time_t seconds = std::mktime(&tm);
    // mktime rolls 31 April into May: such a date is not a date.
    if (seconds == std::time_t(-1) || tm.tm_mon != mon || tm.tm_mday != day) return std::nullopt;
    return int64_t(seconds) * 1000;
}

void ShopItem::ClearItemViews() {
    for (engine::GameObject* container : {resourceItemsContainer.get(), resourceItemsSmallContainer.get()}) {
        if (!container) continue;
        // Deactivated as well: a destroyed view stays a child until the frame ends, and the
        // layout must not count it.
        for (size_t i = 0; i < container->childCount(); ++i) {
            container->child(i)->SetActive(false);
            container->child(i)->Destroy();
        }
    }
}

void ShopItem::AddItemView(engine::GameObject* parent, const std::string& prefab, const ResourceItemDetail& line) {
    if (!parent) return;
    engine::GameObject* view = world().templates().Instantiate(prefab, parent);
    ShopResourceItem* item = view ? view->GetComponent<ShopResourceItem>() : nullptr;
    if (!item) return;
    item->Type(line.Type);
    item->Count(line.Count);
    // The setters redraw only on a change, so this call covers a line whose type and count equal
    // the new view's defaults.
    item->Refresh();
}

void ShopItem::Refresh() {
    ClearItemViews();
    if (!_itemInfo.Description) return;
    const ItemDetail& d = *_itemInfo.Description;
    const int64_t now = engine::WallClock::NowMs();
    // An offer without an end gets one far ahead, so the same check below lets it pass.
    int64_t end = now + kNoEndMs;
    if (!d.ExpireTime.empty()) {
        auto parsed = ParseLocalTime(d.ExpireTime);
        if (!parsed) {
            // Nobody can tell when such an offer ends, so it is not offered.
            engine::Log::Error("[Shop] the offer end \"" + d.ExpireTime + "\" of " + _itemInfo.Id + " is not a time");
            gameObject().SetActive(false);
            return;
        }
        end = *parsed;
    }
    if (end <= now) {
        gameObject().SetActive(false);
        return;
    }
    // An earlier Refresh may have hidden the tile for an ended offer, so a valid entry has to
    // switch it on again.
    gameObject().SetActive(true);
    if (TitleText) TitleText->text = _itemInfo.Title;
    if (PriceText) PriceText->text = _itemInfo.Price;
    // The sign is tested before the cast, as a negative index would turn into a huge size_t. An
    // index outside Icons clears the picture.
    if (IconImage)
        IconImage->sprite = d.Icon >= 0 && size_t(d.Icon) < Icons.size() ? Icons[size_t(d.Icon)] : nullptr;
    if (OffTag) OffTag->SetActive(!_itemInfo.Off.empty());
    if (OffTagText) OffTagText->text = _itemInfo.Off;
    for (const ResourceItemDetail& line : d.Items) AddItemView(resourceItemsContainer.get(), shopResourceItemPrefab, line);
    for (const ResourceItemDetail& line : d.SmallItems)
        AddItemView(resourceItemsSmallContainer.get(), shopResourceItemSmallPrefab, line);
    if (RemainingTimeContainer) RemainingTimeContainer->SetActive(!d.ExpireTime.empty());
    if (!d.ExpireTime.empty() && RemainingTimeText) {
        // A countdown from an earlier Refresh may still be running and would write its own end
        // time into the same label.
        StopAllRoutines();
        StartRoutine(Countdown(end));
    }
}

// The rest is worked out from the wall clock at each step, so late wake-ups do not add up to an
// error.
engine::Routine ShopItem::Countdown(int64_t endMs) {
    while (endMs > engine::WallClock::NowMs()) {
        if (RemainingTimeText) RemainingTimeText->text = GetRemainingTimeText(endMs - engine::WallClock::NowMs());
        co_await engine::WaitSeconds{kCountdownStepSeconds};
    }
    Refresh();
}

}  // namespace Quorvel
