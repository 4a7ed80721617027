/*
 * Keeps a list of enabled cameras and converts between world and screen space. OnEnable and
 * OnDisable maintain the list that main() searches, and the conversions share pixelsPerUnit as
 * their single scale, so both directions agree.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/Screen.h"

namespace engine {

namespace {

// Enabled cameras in the order they were enabled. Handles, so a camera freed without a disable
// (its world torn down) reads as absent.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    auto& list = Enabled();
    // Dead handles go first, because the loop below dereferences each one.
    std::erase_if(list, [](const Ref<Camera>& r) { return !r.IsAlive(); });
    Camera* first = nullptr;
    for (auto& r : list) {
        Camera* c = r.get();
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag() == kMainTag) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    Ref<Camera> self(this);
    // A camera enabled twice keeps its first place in the list.
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
}

void Camera::OnDisable() { std::erase(Enabled(), Ref<Camera>(this)); }

float Camera::aspect() const { return Screen::aspect(); }

float Camera::pixelsPerUnit() const {
    // The floor avoids dividing by zero. A 1080 pixel high screen with size 5 gives 108 pixels per
    // unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return Screen::height() / (2 * size);
}

Rect Camera::viewRect() const {
    Vec3 p = transform().position();
    float h = 2 * orthographicSize, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = transform().position();
    float ppu = pixelsPerUnit();
    // y is subtracted because world y points up and screen y down; the camera's own position lands
    // on the screen centre.
    return {Screen::width() * 0.5f + (world.x - p.x) * ppu, Screen::height() * 0.5f - (world.y - p.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec3 p = transform().position();
    float ppu = pixelsPerUnit();
    return {p.x + (screen.x - Screen::width() * 0.5f) / ppu, p.y - (screen.y - Screen::height() * 0.5f) / ppu, 0};
}

Vec2 Camera::WorldToScreenVector(Vec2 world) const {
    float ppu = pixelsPerUnit();
    return {world.x * ppu, -world.y * ppu};
}

Vec2 Camera::ScreenToWorldVector(Vec2 screen) const {
    float ppu = pixelsPerUnit();
    return {screen.x / ppu, -screen.y / ppu};
}

}  // namespace engine
