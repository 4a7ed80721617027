/*
 * Passes text and colour through to the label in TextItem; without a label the getters return
 * defaults and the setters do nothing.
 */
#include "game/shell/UIError.h"

namespace Quorvel {

std::string UIError::text() const { return TextItem ? TextItem->text : std::string(); }

void UIError::text(const std::string& value) {
    if (auto* label = TextItem.get()) label->text = value;
}

engine::Color UIError::color() const { return TextItem ? TextItem->color : engine::Color{}; }

void UIError::color(engine::Color value) {
    if (auto* label = TextItem.get()) label->color = value;
}

}  // namespace Quorvel
