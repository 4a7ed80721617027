#pragma once
// Base of every dialog body. The shell sets `window` when the dialog wakes and runs WindowClosed
// once, after the close effect, just before the dialog is destroyed: bodies that hand control on
// (a scene switch, the next dialog) do it there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quorvel {

class Window;

class WindowContent : public engine::Component {
public:
    engine::Ref<Window> window;

    virtual void WindowClosed() {}
};

}  // namespace Quorvel
