/*
 * Turns a score into a bar fill and lit stars. Point maps the score to a target through TargetFor,
 * and TargetValue enables the component; Update then raises the fill frame by frame, recounts the
 * stars from it and disables the component once it finds the target reached. The thresholds must
 * be in place before Point is called, since a score is remembered even when it yields no target,
 * and repeating it does nothing.
 */
#include "game/match/display/StarProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Label.h"
#include "game/shell/SoundManager.h"

namespace Quorvel {

void StarProgressBar::Awake() {
    // The bar only works while its fill has somewhere to go.
    setEnabled(false);
}

float StarProgressBar::fill() const {
    const engine::Image* image = progressImage.get();
    return image ? image->fillAmount : 0;
}

void StarProgressBar::Point(int point) {
    if (point == _point) return;
    _point = point;
    float target = 0;
    if (TargetFor(point, target)) TargetValue(target);
}

void StarProgressBar::TargetValue(float value) {
    if (value == _targetValue) return;
    _targetValue = value;
    setEnabled(true);
}

bool StarProgressBar::TargetFor(int point, float& out) const {
    const size_t steps = progressSteps.size();
    if (steps < 2) return false;
    const size_t thresholds = std::min(progressStepsPoints.size(), steps - 1);
    if (thresholds == 0) return false;

    // Finds the segment holding the score. With steps 0, 0.3, 0.6, 1 and thresholds 1000, 2000,
    // 4000, a score of 1500 stops at k = 1 and gives 0.3 + 0.5 * 0.3 = 0.45; 5000 stays at k = 2,
    // comes out at 1.2 and is cut to 1.
    size_t k = 0;
    while (k + 1 < thresholds && static_cast<float>(progressStepsPoints[k]) <= static_cast<float>(point)) ++k;
    const float lower = k == 0 ? 0.0f : static_cast<float>(progressStepsPoints[k - 1]);
    const float upper = static_cast<float>(progressStepsPoints[k]);
    const float from = progressSteps[k], to = progressSteps[k + 1];
    const float target = std::min(from + (static_cast<float>(point) - lower) / (upper - lower) * (to - from),
                                  progressSteps.back());
    // A first threshold of 0 with a score of 0 divides zero by zero, and std::min lets a NaN in
    // its first argument through.
    if (std::isnan(target)) return false;
    out = target;
    return true;
}

void StarProgressBar::Update() {
    engine::Image* image = progressImage.get();
    if (!image) {
        setEnabled(false);
        return;
    }
    if (_targetValue <= 0) return;
    if (image->fillAmount == _targetValue) {
        setEnabled(false);
        return;
    }
    if (_targetValue < image->fillAmount) {
        image->fillAmount = _targetValue;
        return;
    }
    // With FillSpeed at 10 the fill rises 0.025 a frame, about 40 frames for the whole bar; the
    // last step is cut to the distance left.
    image->fillAmount += std::min(_targetValue - image->fillAmount, FillSpeed / 400);
    RecountStars();
}

void StarProgressBar::RecountStars() {
    const size_t steps = progressSteps.size();
    if (steps < 2) return;
    const float shown = fill();
    int reached = 0;
    while (static_cast<size_t>(reached) + 1 < steps && shown >= progressSteps[static_cast<size_t>(reached)]) ++reached;
    // `reached` also counts the 0 step, hence the minus one: a fill of 0.45 gives 2 - 1 = 1 star.
    // The loop never tests the last step, which the added 1 covers: a full bar gives 3 - 1 + 1 =
    // 3.
    StarCount(reached - 1 + (shown >= progressSteps.back() ? 1 : 0));
}

void StarProgressBar::StarCount(int count) {
    if (count == _StarCount) return;
    _StarCount = count;
    if (count == 0) return;
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* star = stars[i].get();
        if (!star) continue;
        if (static_cast<int>(i) >= count) {
            star->SetActive(false);
            continue;
        }
        // A star that is already lit is left alone, so its burst and sound do not repeat as later
        // stars light.
        if (star->activeSelf()) continue;
        star->SetActive(true);
        if (i < starsParticle.size())
            if (engine::ParticleSystem* particles = starsParticle[i].get()) {
                particles->Stop();
                particles->Play();
            }
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(kStarSound, kSoundInterval);
    }
}

void StarProgressBar::ShowEditors() {
    for (size_t i = 0; i < valueEditors.size(); ++i) {
        StarProgressValueEditor* editor = valueEditors[i].get();
        if (!editor) continue;
        editor->gameObject().SetActive(true);
        if (engine::Label* label = editor->Value.get(); label && i < progressStepsPoints.size())
            label->text = std::to_string(progressStepsPoints[i]);
    }
}

}  // namespace Quorvel
