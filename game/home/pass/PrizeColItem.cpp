/*
 * Keeps a prize cell's picture, label, lock, collect button and check mark in step with a few
 * stored values. The setters store a value and redraw what depends on it, sharing UpdateButtons
 * for visibility and UpdateShading for the grey tint. Awake has to fill the picture table before a
 * type is set, and the type has to be set before the amount, whose label is worded from it.
 * Collect changes none of this state: it plays the effect and leaves the rest to the listeners of
 * OnCollected.
 */
#include "game/home/pass/PrizeColItem.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ResourceType.h"

namespace Quorvel {

namespace {
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void PrizeColItem::Awake() {
    PrizeImageDic.clear();
    for (const PrizeTypeImageInfo& info : PrizeImages)
        if (info.type != 0) PrizeImageDic.emplace(info.type, info.Image);  // the first picture of a type wins
}

std::string PrizeColItem::ValueText(int32_t type, int32_t value) {
    // The amount of unlimited hearts is in milliseconds, and a partial minute is dropped:
    // 5'430'000 gives "90 Minutes".
    if (type == static_cast<int32_t>(ResourceType::InfiniteHeart)) return std::to_string(value / 60'000) + " Minutes";
    if (type == static_cast<int32_t>(ResourceType::Coin)) return std::to_string(value);
    return "x" + std::to_string(value);
}

void PrizeColItem::PrizeType(int32_t value) {
    // 0 is always applied, so a cell made empty is drawn empty.
    if (value == _PrizeType && value != 0) return;
    _PrizeType = value;
    auto picture = PrizeImageDic.find(value);
    // A type with no entry, or with a null picture, counts as having none and gets the empty
    // background.
    const bool hasPicture = picture != PrizeImageDic.end() && picture->second;
    if (engine::Image* image = PrizeTypeImage.get()) {
        image->gameObject().SetActive(hasPicture);
        if (hasPicture) image->sprite = picture->second;
    }
    if (engine::Image* bg = PrizeBGImage.get()) bg->sprite = hasPicture ? PrizeBGNormalSprite : PrizeBGNoneSprite;
    UpdateButtons();
    UpdateShading();
}

void PrizeColItem::PrizeValue(int32_t value) {
    if (value == _PrizeValue) return;
    _PrizeValue = value;
    if (engine::Label* text = PrizeValueText.get()) text->text = ValueText(_PrizeType, value);
}

void PrizeColItem::IsLocked(bool value) {
    if (value == _IsLocked) return;
    _IsLocked = value;
    UpdateButtons();
    UpdateShading();
}

void PrizeColItem::ShowCollect(bool value) {
    if (value == _ShowCollect) return;
    _ShowCollect = value;
    UpdateButtons();
}

void PrizeColItem::ShowCheckMark(bool value) {
    if (value == _ShowCheckMark) return;
    _ShowCheckMark = value;
    if (engine::GameObject* check = CheckMarkObject.get()) check->SetActive(value);
    UpdateShading();
}

void PrizeColItem::UpdateButtons() {
    if (GameButton* button = CollectButton.get()) button->gameObject().SetActive(_ShowCollect && _PrizeType != 0);
    if (engine::GameObject* lock = LockObject.get()) lock->SetActive(_IsLocked && _PrizeType != 0);
}

void PrizeColItem::UpdateShading() {
    // Either reason is enough for grey, so unlocking a cell whose prize was already taken leaves
    // it grey.
    const engine::Color shade = _IsLocked || _ShowCheckMark ? kGrey : kWhite;
    if (engine::Image* bg = PrizeBGImage.get()) bg->color = shade;
    if (engine::Image* image = PrizeTypeImage.get()) image->color = shade;
}

void PrizeColItem::Collect() {
    if (!CollectEffectPrefab.empty())
        if (engine::GameObject* effect = world().templates().Instantiate(CollectEffectPrefab, &gameObject()))
            if (auto* rt = effect->GetComponent<engine::RectTransform>()) rt->setAnchoredPosition({0, 0});
    OnCollected.Raise(*this);
}

}  // namespace Quorvel
