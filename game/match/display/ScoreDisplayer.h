#pragma once
// The score, one digit per label (units first), counting up to each new score over a second.
// Labels above the number's highest digit keep their own text, so the row can start blank or
// with zeros as the scene likes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class ScoreDisplayer : public engine::Component {
public:
    static constexpr float kCountDuration = 1;

    std::vector<engine::Ref<engine::Label>> NumbersLabels;
    int _score = 0;
    int _displayedScore = 0;

    int Score() const { return _score; }
    // Counts the shown number from where it stands to the new score (out-cubic).
    void Score(int score);
    int DisplayedScore() const { return _displayedScore; }
    void DisplayedScore(int score);
    void DisplayScore(int number);

private:
    engine::TweenHandle count_;
};

}  // namespace Quorvel
