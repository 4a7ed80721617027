#pragma once
// A cover that fades its group from clear to opaque and then reports finished.
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/SceneLoaderTransition.h"

namespace Quorvel {

class SceneLoaderTransition_FadeIn : public SceneLoaderTransition {
public:
    float duration = 1;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Start() override;
};

}  // namespace Quorvel
