#pragma once
// A "please wait" element a scene control can show and hide; it only switches its own object.
#include "engine/core/Component.h"

namespace Quorvel {

class Loading : public engine::Component {
public:
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace Quorvel
