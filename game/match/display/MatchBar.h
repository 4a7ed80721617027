#pragma once
// The top and bottom bars of the match, which fade away while a booster tool is in use and take
// no pointer input while hidden.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel {

class MatchBar : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float tweenDuration = 1;
    engine::TweenHandle tween;  // the running fade
    bool _show = true;

    bool Show() const { return _show; }
    // Blocks input at once when shown and stops at once when hidden; the look fades in or out.
    void Show(bool show);
};

class MatchTopBar : public MatchBar {};
class MatchBottomBar : public MatchBar {};

}  // namespace Quorvel
