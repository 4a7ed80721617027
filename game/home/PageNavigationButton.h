#pragma once
// One button of the home's page row: its width animates as it is selected, its animator shows it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

class PageNavigationButton : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> rectTransform;

    float width() const;
    // Keeps the height.
    void width(float w);

    void Awake() override;
};

}  // namespace Quorvel
