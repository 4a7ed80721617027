/*
 * Unescapes the text key and asks the dialog manager to show it beside the anchor; without a
 * manager nothing happens.
 */
#include "game/shell/TooltipViewer.h"

#include "game/shell/WindowManager.h"

namespace Quorvel {

void TooltipViewer::ShowTooltip() {
    WindowManager* manager = WindowManager::Instance();
    if (!manager) return;
    std::string text;
    for (size_t i = 0; i < textKey.size(); ++i) {
        // The bounds check keeps a backslash at the very end as an ordinary character.
        if (textKey[i] == '\\' && i + 1 < textKey.size() && textKey[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += textKey[i];
        }
    }
    engine::GameObject* anchor = target ? target.get() : &gameObject();
    const engine::Vec3 p = anchor->transform().position();
    manager->ShowTooltip(p.x + offset.x, p.y + offset.y, text);
}

}  // namespace Quorvel
