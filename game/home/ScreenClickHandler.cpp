/*
 * Polls the pointer every frame and passes a release on as OnClick.
 */
#include "game/home/ScreenClickHandler.h"

#include "engine/ui/Input.h"

namespace Quorvel {

void ScreenClickHandler::Update() {
    if (engine::Input::GetPointerUp()) OnClick.Raise();
}

}  // namespace Quorvel
