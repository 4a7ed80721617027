#pragma once
// The cover that closes a won level: hidden until Show, then it fades in over a second, under
// the dialogs so the victory dialog opens over it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel {

class FinishGameEffect : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Activates the cover and fades its opacity from 0 to 1.
    void Show();
};

}  // namespace Quorvel
