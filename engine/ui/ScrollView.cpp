/*
 * Moves a content rectangle inside its viewport by drag, by coasting or to a normalized position.
 * These paths all end in MoveContent, which limits the travel to the edges, writes the anchored
 * position and raises onValueChanged. Bounds supplies the geometry they share, in viewport space.
 * Drags also feed velocity_, which Update spends after the release until it decays or an edge
 * blocks it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

bool ScrollView::Bounds(Vec2& cmin, Vec2& csize, Rect& view) {
    RectTransform* vp = viewport.get();
    RectTransform* ct = content.get();
    if (!vp || !ct) return false;
    // Writes the content's position for the viewport's present size, so the local position read
    // below is current.
    ct->Apply();
    view = vp->rect();
    Rect cr = ct->rect();
    // The content is a child of the viewport: its local position is its pivot in viewport space.
    Vec2 pivotPos = ct->transform().localPosition().xy();
    Vec3 s = ct->transform().localScale();
    // The rectangle starts at minus pivot times size, so scaling it gives the corner's distance
    // from the pivot: width 400, pivot 0.5 and scale 2 put the left edge 400 left of it. Rotation
    // is not counted.
    cmin = pivotPos + Vec2{cr.x * s.x, cr.y * s.y};
    csize = {cr.width * s.x, cr.height * s.y};
    return true;
}

Vec2 ScrollView::normalizedPosition() {
    Vec2 cmin, csize;
    Rect view;
    if (!Bounds(cmin, csize, view)) return {};
    auto axis = [](float viewMin, float viewSize, float cMin, float cSize, float whenFits) {
        float range = cSize - viewSize;
        // A view of 100 at 0 over content of 300 starting at -50 gives 50 / 200 = 0.25. Content
        // that fits has no range to divide by and reports its resting edge.
        return range > 0 ? Clamp01((viewMin - cMin) / range) : whenFits;
    };
    return {axis(view.x, view.width, cmin.x, csize.x, 0), axis(view.y, view.height, cmin.y, csize.y, 1)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Vec2 cmin, csize;
    Rect view;
    if (!Bounds(cmin, csize, view)) return;
    Vec2 want = cmin;
    if (horizontal && csize.x > view.width) want.x = view.x - Clamp01(p.x) * (csize.x - view.width);
    if (vertical && csize.y > view.height) want.y = view.y - Clamp01(p.y) * (csize.y - view.height);
    MoveContent(want - cmin);
}

Vec2 ScrollView::MoveContent(Vec2 delta) {
    Vec2 cmin, csize;
    Rect view;
    if (!Bounds(cmin, csize, view)) return {};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Content smaller than the view rests at the left and the top.
    auto clampAxis = [](float cMin, float cSize, float viewMin, float viewSize, bool fromTop, float d) {
        float lo = viewMin + viewSize - cSize, hi = viewMin;
        // Without this, lo would exceed hi for small content, which std::clamp does not allow.
        if (cSize <= viewSize) lo = hi = fromTop ? viewMin + viewSize - cSize : viewMin;
        return std::clamp(cMin + d, lo, hi) - cMin;
    };
    Vec2 applied{clampAxis(cmin.x, csize.x, view.x, view.width, false, delta.x),
                 clampAxis(cmin.y, csize.y, view.y, view.height, true, delta.y)};
    // The clamp can return a correction even for a zero delta, when the content lies outside its
    // range; a locked axis must not take it.
    if (!horizontal) applied.x = 0;
    if (!vertical) applied.y = 0;
    if (applied == Vec2{}) return applied;
    RectTransform* ct = content.get();
    ct->setAnchoredPosition(ct->anchoredPosition() + applied);
    onValueChanged.Raise(normalizedPosition());
    return applied;
}

Vec2 ScrollView::ViewportDelta(Vec2 from, Vec2 to) {
    RectTransform* vp = viewport.get();
    if (!vp) return {};
    auto a = vp->ScreenToLocalPoint(from), b = vp->ScreenToLocalPoint(to);
    return a && b ? *b - *a : Vec2{};
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    velocity_ = {};
    MoveContent(ViewportDelta(e.position - e.delta, e.position));
}

void ScrollView::OnDrag(const PointerEventData& e) {
    Vec2 moved = MoveContent(ViewportDelta(e.position - e.delta, e.position));
    double dt = world().time().unscaledDeltaTime();
    if (dt > 0) {
        // Smoothed, so one uneven frame does not decide the throw.
        Vec2 now = moved / static_cast<float>(dt);
        // Each frame closes half the gap: a steady 1000 units per second reads as 500, then 750.
        velocity_ = Lerp(velocity_, now, 0.5f);
    }
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::Update() {
    if (dragging_ || velocity_ == Vec2{}) return;
    float dt = static_cast<float>(world().time().unscaledDeltaTime());
    Vec2 moved = MoveContent(velocity_ * dt);
    // A blocked axis stops at the edge.
    if (std::fabs(moved.x) < std::fabs(velocity_.x * dt) * 0.5f) velocity_.x = 0;
    // Travel under half of what was asked counts as blocked: 3 of 10 units stops the axis, 6 of 10
    // keeps it going.
    if (std::fabs(moved.y) < std::fabs(velocity_.y * dt) * 0.5f) velocity_.y = 0;
    // The power of dt makes the slowdown independent of frame rate: two half-second steps multiply
    // to the same factor as one full second.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, so coasting ends below one unit per second.
    if (velocity_.Length() < 1) velocity_ = {};
}

}  // namespace engine
