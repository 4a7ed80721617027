/*
 * A click first runs the base button's handling, then flips the panel's closed flag and has the
 * panel move to match.
 */
#include "game/home/shop/ShopButton.h"

namespace Quorvel {

void ShopButton::OnPointerClick(const engine::PointerEventData& e) {
    GameButton::OnPointerClick(e);
    if (ShopWindow* panel = shopWindow.get()) {
        panel->closed = !panel->closed;
        panel->RefreshPosition();
    }
}

}  // namespace Quorvel
