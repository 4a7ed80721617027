/*
 * Lays out pages side by side and slides them by one number, position_, counted in pages. Drags,
 * animation steps and jumps change that number, then ApplyLayout turns it into anchored positions.
 * A release picks a target and goes through GoToScreen, Update eases towards it, and Settle makes
 * it the current screen and raises the event.
 */
#include "engine/ui/SnapScroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

std::vector<RectTransform*> Pages(RectTransform& content) {
    std::vector<RectTransform*> pages;
    GameObject& go = content.gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* c = go.child(i);
        // Hidden or dying children take no page number, so the ones after them move up.
        if (!c->activeSelf() || c->IsDestroying()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) pages.push_back(rt);
    }
    return pages;
}

}  // namespace

int SnapScroller::screenCount() {
    RectTransform* ct = content.get();
    return ct ? static_cast<int>(Pages(*ct).size()) : 0;
}

float SnapScroller::PageWidth() {
    RectTransform* vp = viewport.get();
    return vp ? vp->rect().width : 0;
}

void SnapScroller::ApplyLayout() {
    RectTransform* ct = content.get();
    if (!ct) return;
    float w = PageWidth();
    auto pages = Pages(*ct);
    for (size_t i = 0; i < pages.size(); ++i) {
        RectTransform* p = pages[i];
        p->setAnchors({0, 0}, {0, 1});
        p->setSizeDelta({w, 0});
        // Adds the pivot's share so that the left edge lands on a page boundary: width 400, index
        // 2 and pivot 0.5 give 1000, an edge at 800.
        p->setAnchoredPosition({w * static_cast<float>(i) + w * p->pivot().x, 0});
    }
    // The content spans the pages, stretched to the viewport's height, shifted to the position.
    ct->setAnchors({0, 0}, {0, 1});
    ct->setSizeDelta({w * static_cast<float>(pages.size()), 0});
    ct->setAnchoredPosition({-position_ * w + ct->sizeDelta().x * ct->pivot().x, 0});
}

void SnapScroller::Start() {
    // A GoToScreen made before Start has already placed the pages and wins over startingScreen.
    if (placed_) return;
    int n = screenCount();
    current_ = target_ = n > 0 ? std::clamp(startingScreen, 0, n - 1) : 0;
    position_ = static_cast<float>(current_);
    placed_ = true;
    ApplyLayout();
}

bool SnapScroller::GoToScreen(int screen, bool animate) {
    int n = screenCount();
    if (screen < 0 || screen >= n) {
        Log::Warning("SnapScroller '" + gameObject().name() + "': no screen " + std::to_string(screen) + " (it has " +
                     std::to_string(n) + ")");
        return false;
    }
    placed_ = true;
    target_ = screen;
    dragging_ = false;
    if (!animate || std::fabs(position_ - static_cast<float>(screen)) < 1e-4f) {
        position_ = static_cast<float>(screen);
        // Settle also ends an animation still under way, which would otherwise go on moving the
        // pages in Update.
        Settle();
    } else {
        from_ = position_;
        elapsed_ = 0;
        moving_ = true;
    }
    ApplyLayout();
    return true;
}

void SnapScroller::Settle() {
    moving_ = false;
    position_ = static_cast<float>(target_);
    // Coming back to the same page, as after a short drag, raises nothing.
    if (target_ == current_) return;
    current_ = target_;
    // current_ is already updated, so a listener that reads currentScreen() sees the new screen.
    onScreenChanged.Raise(current_);
}

void SnapScroller::Update() {
    if (!moving_) return;
    elapsed_ += static_cast<float>(world().time().unscaledDeltaTime());
    float t = transitionSeconds > 0 ? std::min(1.0f, elapsed_ / transitionSeconds) : 1.0f;
    // Cubic ease-out, fast first and slow at the end: halfway through the time, 0.875 of the way
    // is done.
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    position_ = Lerp(from_, static_cast<float>(target_), eased);
    if (t >= 1) Settle();
    ApplyLayout();
}

void SnapScroller::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    moving_ = false;
    velocity_ = 0;
    OnDrag(e);
}

void SnapScroller::OnDrag(const PointerEventData& e) {
    RectTransform* vp = viewport.get();
    float w = PageWidth();
    if (!vp || w <= 0) return;
    auto a = vp->ScreenToLocalPoint(e.position - e.delta), b = vp->ScreenToLocalPoint(e.position);
    if (!a || !b) return;
    float before = position_;
    // Counting at least one page keeps the clamp's upper bound from falling below 0 when there are
    // none.
    int n = std::max(1, screenCount());
    // Dragging the finger left brings the next page in.
    position_ = std::clamp(position_ - (b->x - a->x) / w, 0.0f, static_cast<float>(n - 1));
    double dt = world().time().unscaledDeltaTime();
    if (dt > 0) velocity_ = Lerp(velocity_, (position_ - before) / static_cast<float>(dt), 0.5f);
    ApplyLayout();
}

void SnapScroller::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    int n = screenCount();
    if (n == 0) return;
    float w = PageWidth();
    // Converts canvas units to pages, the unit of velocity_: 1200 on a page 400 wide is 3 pages
    // per second.
    float swipe = w > 0 ? swipeSpeed / w : 0;
    int next = static_cast<int>(std::lround(position_));
    // From 1.2, a quick swipe forward goes to 2 and one backward to 1; a slow release rounds to 1.
    // From exactly 1 the swipes give 2 and 0.
    if (velocity_ > swipe) next = static_cast<int>(std::floor(position_)) + 1;
    else if (velocity_ < -swipe) next = static_cast<int>(std::ceil(position_)) - 1;
    // A swipe past the first or last page is clamped, so it eases back to that page and GoToScreen
    // does not refuse it.
    GoToScreen(std::clamp(next, 0, n - 1), true);
}

}  // namespace engine
