/*
 * Declares an error line that holds no text or colour of its own: both live in its label, so they
 * need TextItem set.
 */
#pragma once
// One line of the error panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class UIError : public engine::Component {
public:
    engine::Ref<engine::Label> TextItem;

    std::string text() const;
    void text(const std::string& value);
    engine::Color color() const;
    void color(engine::Color value);

    void DestroySelf() { gameObject().Destroy(); }
};

}  // namespace Quorvel
