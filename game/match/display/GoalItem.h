#pragma once
// One goal of the level in the goal panel: the goal's picture, the number still needed and a tick
// once it is met. Pieces counted with a flying copy lower the number only when their copy lands,
// so the panel never runs ahead of what the player sees arrive.
//
// Number shown: reachedCountWithEffect + goalCount - reachedCount.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class ItemGrid;

class GoalItem : public engine::Component {
public:
    static constexpr const char* kReachSound = "goal_complete";
    static constexpr float kSoundInterval = 0.05f;

    // Scene settings.
    engine::Ref<engine::Image> CircleImage;
    engine::Ref<engine::Image> BGImage;    // the goal's picture
    engine::Ref<engine::Image> IconImage;  // drawn over the picture (the colour blocks' icon)
    engine::Ref<engine::Image> CheckImage;
    engine::Ref<engine::Label> CountLabel;
    // The picture of every goal type, by picture name ("Block_Blue", "Pickable_Box", ...).
    std::map<std::string, const engine::Sprite*, std::less<>> pictures;
    engine::Ref<ItemGrid> grid;
    std::string ReachHitEffectPrefab;  // template played where a flying copy lands
    std::string ReachEffectPrefab;     // template played when a goal is counted directly or met

    ItemType _goalType = ItemType::BlueBlock;
    int _goalCount = 0;
    int _reachedCount = 0;
    int reachedCountWithEffect = 0;
    double lastReachEffectPlay = 0;  // game time the last flying copy was scheduled to land from
    float reachEffectDuration = 1;
    float reachEffectMinDelayBetweenEffects = 0.2f;

    ItemType goalType() const { return _goalType; }
    int goalCount() const { return _goalCount; }
    int reachedCount() const { return _reachedCount; }
    // Each redraws only when the value changes.
    void goalType(ItemType type);
    void goalCount(int count);
    void reachedCount(int count);
    int remaining() const { return reachedCountWithEffect + _goalCount - _reachedCount; }

    // Counts one more piece at once (no flying copy), while the goal is open.
    void AddReachedGoal();
    // Counts one more piece whose copy flies from where it stands into this icon; the number drops
    // when it lands. Landings are spaced out so that a burst arrives one after another.
    void AddReachedGoalWithItem(GoalItem& copy, bool pickableOnGround);

    // Sets the pictures for the goal type; types without a picture keep the present look.
    void RefreshPicture();
    void RefreshCount();

private:
    void PlayEffect(const std::string& templateName);
    void Land(engine::Ref<GoalItem> copy);
};

}  // namespace Quorvel
