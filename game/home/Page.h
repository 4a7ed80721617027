#pragma once
// A home page: told when the page navigation selects it (only on the change from not selected).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quorvel {

class Page : public engine::Component {
public:
    bool isActive = false;
    engine::Event<> OnActivate;

    virtual void onActivate() { OnActivate.Raise(); }
    virtual void onDeactivate() {}
};

}  // namespace Quorvel
