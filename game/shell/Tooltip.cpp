#include "game/shell/Tooltip.h"

#include "engine/core/World.h"
#include "engine/ui/Input.h"

namespace Quorvel {

// A tooltip made in the input phase gets its first update in that same frame.
void Tooltip::Awake() { createdFrame_ = world().time().frameCount(); }

void Tooltip::Show(float x, float y, const std::string& text) {
    transform().setPosition({x, y, 0});
    if (auto* label = TextLabel.get()) label->text = text;
}

void Tooltip::Close() {
    if (closing_) return;
    closing_ = true;
    if (closeDelay > 0) Invoke("InternalClose", closeDelay, [this] { gameObject().Destroy(); });
    else gameObject().Destroy();
}

void Tooltip::Update() {
    if (engine::Input::GetPointerDown() && world().time().frameCount() != createdFrame_) Close();
}

}  // namespace Quorvel
