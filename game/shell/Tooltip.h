#pragma once
// A transient hint shown by the dialog manager. It closes itself on the next press anywhere; a
// press of the frame it was made in is the one that opened it and does not count.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class Tooltip : public engine::Component {
public:
    engine::Ref<engine::Label> TextLabel;
    float closeDelay = 0;  // seconds between Close and the tooltip going

    // Places the tooltip at (x, y, 0) in world space with this text.
    void Show(float x, float y, const std::string& text);
    // Destroys it after closeDelay, or at once when that is 0 or less.
    void Close();
    bool isClosing() const { return closing_; }

    void Awake() override;
    void Update() override;

private:
    int64_t createdFrame_ = 0;
    bool closing_ = false;
};

}  // namespace Quorvel
