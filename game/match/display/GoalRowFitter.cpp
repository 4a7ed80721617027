/*
 * Scales the row by available over needed width, so 800 units of icons in 600 get a scale of 0.75.
 */
#include "game/match/display/GoalRowFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

void GoalRowFitter::ApplyLayout() {
    auto* row = GetComponent<engine::HorizontalLayoutGroup>();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!row || !rt) return;
    const float needed = row->PreferredSize().x;
    const float available = rt->rect().width;
    // The test for needed > 0 keeps the division from meeting a zero.
    const float scale = needed > available && needed > 0 ? available / needed : 1.0f;
    transform().setLocalScale({scale, scale, 1});
}

}  // namespace Quorvel
