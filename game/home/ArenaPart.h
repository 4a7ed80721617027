#pragma once
// A part of the arena picture that animations show and hide through its animator's "Show".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

namespace Quorvel {

class ArenaPart : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    bool Show() const { return _show; }
    // Only a changed value reaches the animator.
    void Show(bool show);

private:
    bool _show = true;
};

}  // namespace Quorvel
