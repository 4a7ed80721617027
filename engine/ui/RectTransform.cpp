/*
 * Computes an element's size and pivot position from its parent's rectangle and writes the result
 * to the Transform. The parent's size is asked for recursively, up to a root canvas, which
 * supplies its own. Between writes, written_ remembers the last position stored, so a difference
 * in the Transform shows an outside move, which is added to the anchored position. World and
 * screen queries first apply the whole chain of parents, because each position depends on the
 * rectangle above it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A root canvas ignores its anchors, size delta and pivot: size(), rect() and WritePosition() all
// branch on this.
bool IsRootCanvasRect(const RectTransform& rt) {
    Canvas* c = rt.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

Vec2 RectTransform::size() const {
    if (IsRootCanvasRect(*this)) return Canvas::size();
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    // With a parent 800 wide, anchors 0 to 1 and a delta of -40, the width is 760. Without a
    // parent rectangle the delta is the whole size.
    return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 pv = IsRootCanvasRect(*this) ? Vec2{0.5f, 0.5f} : pivot_;
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReferencePoint() const {
    RectTransform* p = parentRect();
    Rect pr = p ? p->rect() : Rect{};
    // On a stretched axis the reference lies between the anchors at the pivot's fraction: anchors
    // 0.2 and 0.6 with pivot 0.5 give 0.4 of the parent.
    Vec2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec2 RectTransform::LocalXY() const { return transform().localPosition().xy(); }

Vec2 RectTransform::anchoredPosition() const {
    // If 100 was written and a tween has since moved the Transform to 130, the extra 30 counts as
    // part of the position. Before the first write there is nothing to compare with, so the stored
    // value stands.
    if (hasWritten_) return anchoredPosition_ + (LocalXY() - written_);
    return anchoredPosition_;
}

void RectTransform::WritePosition() {
    if (IsRootCanvasRect(*this)) return;  // the canvas places itself
    Vec2 p = AnchorReferencePoint() + anchoredPosition_;
    transform().setLocalPosition({p.x, p.y, transform().localPosition().z});
    // Must match what was just stored in the Transform; otherwise the next read would take this
    // write for an outside move.
    written_ = p;
    hasWritten_ = true;
}

void RectTransform::Apply() {
    anchoredPosition_ = anchoredPosition();
    WritePosition();
}

// Every setter first takes in any outside move of the Transform, so it is not lost.
void RectTransform::setAnchorMin(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = v;
    WritePosition();
}
void RectTransform::setAnchorMax(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    anchorMax_ = v;
    WritePosition();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    WritePosition();
}
void RectTransform::setPivot(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    pivot_ = v;
    WritePosition();
}
void RectTransform::setSizeDelta(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    sizeDelta_ = v;
    WritePosition();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
    // Replaces the position outright, so an earlier outside move is dropped here instead of being
    // taken in.
    anchoredPosition_ = v;
    WritePosition();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::setOffsetMin(Vec2 v) {
    // Read before sizeDelta_ changes, since it is derived from it. The upper-right corner then
    // stays put: with offsets 10 to 110, a new minimum of 30 gives a delta of 80, and at pivot 0.5
    // a position of 70.
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + Mul(sizeDelta_, pivot_);
    WritePosition();
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + Mul(sizeDelta_, pivot_);
    WritePosition();
}

void RectTransform::SetInsets(float left, float top, float right, float bottom) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins of 10 left and 20 right in a parent 300 wide give a delta of -30 and a width of 270.
    // With pivot 0.5 the position is -5, which puts the left edge at 10.
    sizeDelta_ = {-(left + right), -(top + bottom)};
    anchoredPosition_ = Vec2{left, bottom} + Mul(sizeDelta_, pivot_);
    WritePosition();
}

void RectTransform::SetSize(Vec2 s) {
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    // The inverse of size(): the part the anchors already span is taken off, and the delta holds
    // the rest.
    setSizeDelta(s - Mul(ps, anchorMax_ - anchorMin_));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
    // Bring the chain above up to date, outermost first.
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    if (Canvas* root = rootCanvas()) root->UpdateTransform();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() {
    auto w = GetWorldCorners();
    Canvas* c = rootCanvas();
    std::array<Vec2, 4> out;
    // Without a canvas there is no screen mapping, so the world x and y pass through unchanged.
    for (size_t i = 0; i < 4; ++i) out[i] = c ? c->WorldToScreenPoint(w[i]) : w[i].xy();
    return out;
}

Rect RectTransform::ScreenBounds() {
    auto c = GetScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screen) {
    Canvas* c = rootCanvas();
    if (!c) return std::nullopt;
    GetWorldCorners();  // brings the chain up to date
    return transform().InverseTransformPoint(c->ScreenToWorldPoint(screen)).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    auto local = ScreenToLocalPoint(screen);
    return local && rect().Contains(*local);
}

GameObject& CreateUiObject(GameObject& parent, std::string name) {
    GameObject& go = parent.CreateChild(std::move(name));
    go.AddComponent<RectTransform>();
    return go;
}

}  // namespace engine
