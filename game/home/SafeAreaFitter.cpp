/*
 * Compares the screen size and safe area with the last applied values every frame and refits the
 * element when either differs. Apply turns the area into fractions of the screen, which serve
 * directly as anchor limits in two modes and become an offset from each target's base position in
 * the third. It records what it applied only at the end, so an early return leaves the next Update
 * to try again.
 */
#include "game/home/SafeAreaFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace Quorvel {

void SafeAreaFitter::OnEnable() {
    RebuildBasePositions();
    Apply();
}

void SafeAreaFitter::Update() {
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    if (!applied_ || engine::Screen::safeArea() != _appliedSafeArea || screen.x != _appliedScreenSize.x ||
        screen.y != _appliedScreenSize.y)
        Apply();
}

std::vector<engine::RectTransform*> SafeAreaFitter::Targets() {
    std::vector<engine::RectTransform*> out;
    if (mode != Mode::ChildShift) return out;
    if (!childShiftTargets.empty()) {
        // A filled list replaces the children altogether: dead entries are skipped, and a list of
        // only dead entries moves nothing.
        for (const auto& t : childShiftTargets)
            if (t) out.push_back(t.get());
        return out;
    }
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        if (auto* rt = gameObject().child(i)->GetComponent<engine::RectTransform>()) out.push_back(rt);
    return out;
}

void SafeAreaFitter::RebuildBasePositions() {
    _basePositions.clear();
    for (engine::RectTransform* target : Targets()) {
        engine::Vec2 base = target->anchoredPosition();
        // A configured position wins over the current one; the first entry for the target counts.
        for (const ChildBase& entry : childBasePositions) {
            if (entry.target.get() == target) {
                base = entry.position;
                break;
            }
        }
        _basePositions[target] = base;
    }
}

void SafeAreaFitter::Apply() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect area = engine::Screen::safeArea();
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    if (W <= 0 || H <= 0) return;
    // On a 2000 high screen a safe area from y 100 with height 1800 gives minY 0.05 and maxY 0.95.
    const float minY = area.y / H, maxY = (area.y + area.height) / H;
    const float minX = area.x / W, maxX = (area.x + area.width) / W;
    // This also keeps the std::clamp bounds below in order: maxX is at most 1.01 and the width at
    // least 0.01, so minX stays within 1.
    if (maxY - minY < 0.01f || maxX - minX < 0.01f || maxY > 1.01f || maxX > 1.01f || minX < -0.01f ||
        minY < -0.01f)
        return;

    const engine::Vec2 aMin = rt->anchorMin(), aMax = rt->anchorMax();
    switch (mode) {
        case Mode::AnchorClamp:
            rt->setAnchors({std::clamp(aMin.x, minX, 1.f), std::clamp(aMin.y, minY, 1.f)},
                           {std::clamp(aMax.x, 0.f, maxX), std::clamp(aMax.y, 0.f, maxY)});
            break;
        case Mode::Shift: {
            const float edge = (aMin.y + aMax.y) / 2 >= 0.5f ? maxY : minY;
            rt->setAnchors({aMin.x, edge}, {aMax.x, edge});
            break;
        }
        case Mode::ChildShift: {
            const bool top = (aMin.y + aMax.y) / 2 >= 0.5f;
            const float scale = engine::Canvas::scaleFactor();
            // Turns screen pixels into canvas units: with maxY 0.95, H 2000 and a scale of 2, a
            // top target moves down by 0.05 * 2000 / 2 = 50.
            const float k = scale > 0 ? 1 / scale : 1;
            for (engine::RectTransform* target : Targets()) {
                if (!_basePositions.contains(target)) RebuildBasePositions();
                const engine::Vec2 base = _basePositions[target];
                target->setAnchoredPosition(top ? engine::Vec2{base.x, base.y - (1 - maxY) * H * k}
                                                : engine::Vec2{base.x, base.y + minY * H * k});
            }
            break;
        }
    }
    _appliedSafeArea = area;
    _appliedScreenSize = {W, H};
    applied_ = true;
}

}  // namespace Quorvel
