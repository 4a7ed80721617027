#pragma once
// The bar that fills with the score and lights up to three stars. The score sets a target fill;
// the shown fill climbs to it a little every frame, and the stars follow the shown fill, not the
// score, so a star lights up when the bar visibly reaches it.
//
// progressSteps are the fills at score 0 and at each star threshold; progressStepsPoints are the
// level's thresholds, ascending. Only as many thresholds as there are steps after the first are
// used, so a level with more thresholds than the bar has stars never reads past its steps.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/match/display/StarProgressValueEditor.h"

namespace Quorvel {

class StarProgressBar : public engine::Component {
public:
    static constexpr const char* kStarSound = "ui_goal_complete";
    static constexpr float kSoundInterval = 0.05f;

    // Scene settings.
    std::vector<float> progressSteps;
    std::vector<int32_t> progressStepsPoints;  // set per level
    engine::Ref<engine::Image> progressImage;
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::ParticleSystem>> starsParticle;  // parallel to stars
    std::vector<engine::Ref<StarProgressValueEditor>> valueEditors;
    float FillSpeed = 10;  // the fill rises by FillSpeed / 400 a frame

    int _point = -1;
    int _StarCount = -1;
    float _targetValue = 0;

    int Point() const { return _point; }
    // The score; a new one moves the target fill.
    void Point(int point);
    int StarCount() const { return _StarCount; }
    // Shows the first `count` stars (lighting up those that were hidden) and hides the rest.
    void StarCount(int count);
    float TargetValue() const { return _targetValue; }
    void TargetValue(float value);
    void SetPoints(const std::vector<int32_t>& points) { progressStepsPoints = points; }
    // Level editing: every threshold label shows its threshold.
    void ShowEditors();

    // The fill the bar shows.
    float fill() const;

    void Awake() override;
    void Update() override;

private:
    // The fill for a score, or nothing when the steps and thresholds define no bar or the result
    // is not a number.
    bool TargetFor(int point, float& out) const;
    void RecountStars();
};

}  // namespace Quorvel
