#pragma once
// Orthographic world camera. It looks down at the z = 0 plane from its transform's position; the
// view is 2 * orthographicSize world units tall and as wide as the screen's aspect allows. One
// board cell is one world unit. Screen points are pixels, origin top-left, y down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainTag = "MainCamera";

    float orthographicSize = 5;  // half the view height, world units
    Color backgroundColor = Color::RGBA8(24, 28, 48);

    // The enabled camera whose object is tagged "MainCamera", else the first enabled camera;
    // nullptr when there is none.
    static Camera* main();

    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    // The world rectangle the camera sees.
    Rect viewRect() const;

    Vec2 WorldToScreenPoint(Vec3 world) const;
    // The point on the z = 0 plane under a screen pixel.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenVector(Vec2 world) const;
    Vec2 ScreenToWorldVector(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
