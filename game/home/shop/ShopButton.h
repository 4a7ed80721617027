#pragma once
// A button that slides its shop panel in or out.
#include "engine/core/Ref.h"
#include "game/home/shop/ShopWindow.h"
#include "game/shell/GameButton.h"

namespace Quorvel {

class ShopButton : public GameButton {
public:
    engine::Ref<ShopWindow> shopWindow;

    void OnPointerClick(const engine::PointerEventData& e) override;
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace Quorvel
