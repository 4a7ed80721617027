/*
 * Counts the shown number from its current value to a new score with a tween. The tween's values
 * go through DisplayedScore, which drops repeats, to DisplayScore, which writes the digits. A
 * score arriving mid-count kills the old tween and goes on from the number on show.
 */
#include "game/match/display/ScoreDisplayer.h"

#include <string>

#include "engine/tween/Tweens.h"

namespace Quorvel {

void ScoreDisplayer::Score(int score) {
    if (score == _score) return;
    _score = score;
    count_.Kill();
    engine::Ref<ScoreDisplayer> self(this);
    count_ = engine::tween::To([self] { return self ? self->_displayedScore : 0; },
                               [self](int v) {
                                   if (self) self->DisplayedScore(v);
                               },
                               score, kCountDuration)
                 .SetEase(engine::Ease::OutCubic)
                 .SetTarget(engine::Ref<engine::Object>(this));
}

void ScoreDisplayer::DisplayedScore(int score) {
    if (score == _displayedScore) return;
    _displayedScore = score;
    DisplayScore(score);
}

void ScoreDisplayer::DisplayScore(int number) {
    if (number == 0 || NumbersLabels.empty()) return;
    int rest = number;
    // For 1205 the first four labels get 5, 0, 2 and 1, and the loop stops as `rest` reaches 0.
    for (const engine::Ref<engine::Label>& ref : NumbersLabels) {
        if (rest == 0) break;
        if (engine::Label* label = ref.get()) label->text = std::to_string(rest % 10);
        rest /= 10;
    }
}

}  // namespace Quorvel
