/*
 * Keeps one goal's picture and count on screen and flies collected copies into it. A change of
 * type resolves to a picture name and redraws the images; a change of count goes through
 * RefreshCount, which shows either the number or the tick. A flying copy raises the reached and
 * the in-flight count together, which leaves the number as it was, and Land lowers the in-flight
 * count when the copy arrives. The owner must set grid before the type, because the block icons
 * come from the board's configuration.
 */
#include "game/match/display/GoalItem.h"

#include <array>
#include <optional>

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"
#include "game/board/GameConfig.h"
#include "game/board/ItemGrid.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

namespace {

// The order has to match the numbering of the item types, since PictureNameOf indexes it by a
// type's distance from the first of its group.
constexpr std::array<const char*, 6> kColourWords = {"Blue", "Red", "Green", "Yellow", "Purple", "Orange"};

// The picture a goal type shows; none for the types the panel has no picture for.
std::optional<std::string> PictureNameOf(ItemType type) {
    const int32_t t = ToInt(type);
    if (IsBlockType(type)) return "Block_" + std::string(kColourWords[static_cast<size_t>(t - 2)]);
    // Type 37, for example, has index 2 and becomes Pickable_GreenBalloon.
    if (t >= 35 && t <= 40) return "Pickable_" + std::string(kColourWords[static_cast<size_t>(t - 35)]) + "Balloon";
    if (t >= 42 && t <= 47) return "Pickable_" + std::string(kColourWords[static_cast<size_t>(t - 42)]) + "Box";
    switch (type) {
        case ItemType::Pickable_GemBox:
        // An opened gem box still counts as the same goal picture.
        case ItemType::Pickable_GemBoxOpened: return "Pickable_GemBox";
        case ItemType::Pickable_BalloonColored: return "Pickable_ColoredBalloon";
        case ItemType::Pickable_BoxColored: return "Pickable_ColoredBox";
        case ItemType::Bubble:
        case ItemType::Pickable_Balloon:
        case ItemType::Pickable_Box:
        case ItemType::Pickable_Carrot:
        case ItemType::Pickable_Egg:
        case ItemType::Pickable_Lamp:
        case ItemType::Pickable_Cherry:
        case ItemType::Pickable_Lock:
        case ItemType::Pickable_Jelly:
        case ItemType::Pickable_Potato:
        case ItemType::Pickable_SerialLamp:
        case ItemType::PickableOnGround_Bear:
        case ItemType::PickableOnGround_BigBear:
        case ItemType::IronBox:
        case ItemType::Ball:
        case ItemType::Honey:
        case ItemType::BowlingItem:
        // For these types the type's name serves as the picture name.
        case ItemType::BowlingBall: return ItemTypeName(type);
        default: return std::nullopt;
    }
}

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) i->gameObject().SetActive(shown);
}

void PlayReachSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(GoalItem::kReachSound, GoalItem::kSoundInterval);
}

}  // namespace

void GoalItem::goalType(ItemType type) {
    if (type == _goalType) return;
    _goalType = type;
    RefreshPicture();
}

void GoalItem::goalCount(int count) {
    if (count == _goalCount) return;
    _goalCount = count;
    RefreshCount();
}

void GoalItem::reachedCount(int count) {
    if (count == _reachedCount) return;
    _reachedCount = count;
    RefreshCount();
}

void GoalItem::RefreshPicture() {
    const std::optional<std::string> picture = PictureNameOf(_goalType);
    if (!picture) return;
    if (engine::Image* bg = BGImage.get()) {
        auto it = pictures.find(*picture);
        // A name missing from the map clears the picture, whereas a type without a name returned
        // above and left everything alone.
        bg->sprite = it == pictures.end() ? nullptr : it->second;
    }
    if (engine::Image* icon = IconImage.get()) {
        // Cleared first so that a change from a block to another type does not keep the old icon.
        icon->sprite = nullptr;
        if (IsBlockType(_goalType)) {
            const ItemGrid* board = grid.get();
            // Without a board the icon names come from a default configuration.
            const GameConfig defaults;
            const GameConfig& config = board ? board->gameConfig : defaults;
            icon->sprite = engine::SpriteAtlas::Get(config.blockIcons[static_cast<size_t>(ColourIndexOfBlock(_goalType))]);
        }
        // The icon object is hidden unless a sprite was found, so it does not cover the picture
        // with an empty image.
        icon->gameObject().SetActive(icon->sprite != nullptr);
    }
}

void GoalItem::RefreshCount() {
    const int left = remaining();
    engine::Label* label = CountLabel.get();
    // Copies in flight are still part of this number, so the tick waits for the last landing even
    // when the reached count already equals the goal.
    if (left > 0) {
        SetShown(CheckImage, false);
        if (label) {
            label->gameObject().SetActive(true);
            label->text = std::to_string(left);
        }
        return;
    }
    // Every redraw that finds the goal exactly met celebrates it again; an overshoot only ticks.
    if (left == 0) PlayEffect(ReachEffectPrefab);
    SetShown(CheckImage, true);
    if (label) label->gameObject().SetActive(false);
    PlayReachSound();
}

void GoalItem::AddReachedGoal() {
    if (_reachedCount >= _goalCount) return;
    // The setter does the redraw, so the number drops at once.
    reachedCount(_reachedCount + 1);
    PlayEffect(ReachEffectPrefab);
}

void GoalItem::AddReachedGoalWithItem(GoalItem& copy, bool pickableOnGround) {
    if (_reachedCount >= _goalCount) return;
    // Both counts rise together. With a goal of 5 and 2 reached, 0 + 5 - 2 = 3 becomes 1 + 5 - 3 =
    // 3, and the landing makes it 2.
    ++_reachedCount;
    ++reachedCountWithEffect;
    RefreshCount();

    // Landings follow each other at the minimum spacing; once the queue is more than a second
    // long they close up to a fifth of it, so a big blast does not trickle in for ages.
    const double now = world().time().time();
    double wait = 0;
    // With the last slot at 10.0, a spacing of 0.2 and the time at 10.05, the wait is 0.15. With
    // the last slot at 11.0 and the time at 10.1, it would be 1.1, so the short spacing of 0.04
    // applies and gives 0.94.
    if (now < lastReachEffectPlay + reachEffectMinDelayBetweenEffects) {
        wait = lastReachEffectPlay + reachEffectMinDelayBetweenEffects - now;
        if (wait > 1) wait = lastReachEffectPlay + reachEffectMinDelayBetweenEffects / 5 - now;
    }
    // The wait lengthens the flight instead of delaying its start: a wait of 0.5 makes 1.5
    // seconds, of which 0.5 go to the dip and 1.0 to the rise.
    const float total = reachEffectDuration + static_cast<float>(wait);
    const float first = total / 3;
    const float second = total - first;

    const engine::Vec3 target = transform().position();
    engine::Transform& flying = copy.transform();
    engine::Ref<GoalItem> self(this), copyRef(&copy);
    // The horizontal move lasts the whole flight, so its end marks the landing. If this icon is
    // gone by then, the copy is destroyed here, as nobody else would remove it.
    engine::tween::DoMoveX(flying, target.x, total).SetEase(engine::Ease::Linear).OnComplete([self, copyRef] {
        if (self) self->Land(copyRef);
        else if (GoalItem* c = copyRef.get()) c->gameObject().Destroy();
    });
    // The dip is relative to the copy's start, the rise ends at the icon's height as it was at
    // launch. Both parts add up to the horizontal move's time.
    engine::tween::Sequence()
        .Append(engine::tween::DoMoveY(flying, pickableOnGround ? -1.0f : -2.0f, first)
                    .SetRelative()
                    .SetEase(engine::Ease::OutQuad))
        .Append(engine::tween::DoMoveY(flying, target.y, second).SetEase(engine::Ease::InOutQuad));
    if (pickableOnGround) {
        engine::tween::Sequence()
            .Append(engine::tween::DoScale(flying, 2.5f, first).SetEase(engine::Ease::Linear))
            .Append(engine::tween::DoScale(flying, 1.0f, second).SetEase(engine::Ease::Linear));
    } else {
        engine::tween::DoScale(flying, 1.0f, total).SetEase(engine::Ease::Linear);
    }
    // Stores this copy's slot, from which the next one measures its spacing; the landing follows
    // reachEffectDuration later.
    lastReachEffectPlay = now + wait;
}

void GoalItem::Land(engine::Ref<GoalItem> copy) {
    if (GoalItem* c = copy.get()) c->gameObject().Destroy();
    PlayEffect(ReachHitEffectPrefab);
    // Must precede the redraw, which would otherwise show the old number and miss the moment the
    // goal is met.
    --reachedCountWithEffect;
    RefreshCount();
}

void GoalItem::PlayEffect(const std::string& templateName) {
    if (templateName.empty()) return;
    // The effect becomes a child of the icon and starts at its position.
    world().templates().Instantiate(templateName, &gameObject(), transform().position());
}

}  // namespace Quorvel
