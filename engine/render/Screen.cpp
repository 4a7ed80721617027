/*
 * Keeps one process-wide record of surface size, density and safe area, which the static accessors
 * read and the setters change. Input is brought into range first. A size or safe area that really
 * differs is stored and then announced through NotifyChanged; a density change is stored silently.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160;
    Rect safeArea{0, 0, 540, 960};
    bool safeAreaSet = false;
    uint64_t changes = 0;
};

ScreenState& State() {
    static ScreenState s;
    return s;
}

// The far edges are clamped from x0 and y0 upwards, so the result never has a negative size. On a
// 540 wide screen, x -20 with width 600 gives x0 0 and x1 540.
Rect ClampToScreen(Rect r, int w, int h) {
    float x0 = std::clamp(r.x, 0.0f, static_cast<float>(w));
    float y0 = std::clamp(r.y, 0.0f, static_cast<float>(h));
    float x1 = std::clamp(r.x + r.width, x0, static_cast<float>(w));
    float y1 = std::clamp(r.y + r.height, y0, static_cast<float>(h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Call this after the state is written: handlers run by Raise read the new values and the new
// count.
void NotifyChanged() {
    ++State().changes;
    Screen::changed().Raise();
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
Rect Screen::safeArea() { return State().safeArea; }
uint64_t Screen::changeCount() { return State().changes; }

Event<>& Screen::changed() {
    static Event<> e;
    return e;
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    s.safeArea = s.safeAreaSet ? ClampToScreen(s.safeArea, width, height)
                               : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    NotifyChanged();
}

void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 ? dpi : 160; }

void Screen::SetSafeArea(Rect pixels) {
    auto& s = State();
    Rect r = ClampToScreen(pixels, s.width, s.height);
    // Set before the equality test, so an area equal to the current full screen still counts as
    // set and keeps its size when the screen grows.
    s.safeAreaSet = true;
    if (r == s.safeArea) return;
    s.safeArea = r;
    NotifyChanged();
}

void Screen::ResetSafeArea() {
    auto& s = State();
    s.safeAreaSet = false;
    Rect full{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (full == s.safeArea) return;
    s.safeArea = full;
    NotifyChanged();
}

void Screen::Reset() {
    auto& s = State();
    bool differs = s.width != 540 || s.height != 960 || !(s.safeArea == Rect{0, 0, 540, 960});
    // The counter outlives the reset, so code comparing it with a remembered value does not see it
    // jump back.
    uint64_t changes = s.changes;
    s = ScreenState{};
    s.changes = changes;
    if (differs) NotifyChanged();
}

}  // namespace engine
