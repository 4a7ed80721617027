#pragma once
// The root of a UI tree. Every canvas works in reference units: 1080 x 1920 matched to the screen
// height, so one unit is Screen::height() / 1920 pixels and the width in units follows the aspect.
//
// A screen-space overlay canvas places its object so that the world space of its elements is the
// screen in pixels with y up (origin lower-left). A camera-space canvas covers the main camera's
// view, so its elements have positions in the game world. Canvases draw after the world pass, in
// ascending sortingOrder; a canvas nested in another draws with it, unless overrideSorting gives it
// a layer of its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RenderDevice;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

struct UiGraphicEntry {
    Graphic* graphic;
    UiElementState state;
};

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // A layer of its own: a root canvas, or a nested one that overrides sorting.
    bool isLayer() const { return isRootCanvas() || overrideSorting; }
    int layerSortingOrder();

    // Screen pixels per canvas unit.
    static float scaleFactor();
    // Size of a root canvas in units.
    static Vec2 size();

    // Canvas points are in the root canvas's local space: origin at the centre, y up, units.
    // Screen points are pixels, origin top-left, y down.
    Vec2 ScreenToCanvasPoint(Vec2 screen);
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint);
    static Vec2 ScreenToCanvasVector(Vec2 screenDelta);
    static Vec2 CanvasToScreenVector(Vec2 canvasDelta);
    // The space of this canvas's transforms (overlay: pixels y up; camera: the game world).
    Vec3 ScreenToWorldPoint(Vec2 screen);
    Vec2 WorldToScreenPoint(Vec3 world);
    // The game world as the main camera sees it (a board piece, say) and back.
    Vec2 GameWorldToCanvasPoint(Vec3 gameWorld);
    Vec3 CanvasToGameWorldPoint(Vec2 canvasPoint);
    static Vec2 GameWorldToCanvasVector(Vec2 worldDelta);
    static Vec2 CanvasToGameWorldVector(Vec2 canvasDelta);

    // Places the canvas object for the current screen and camera.
    void UpdateTransform();
    // UpdateTransform, then the layout controllers (safe areas, layout groups, scrollers) top-down,
    // then every element's position. It runs in every late update, and again before raycasts
    // and drawing.
    void UpdateLayout();

    // The enabled graphics of this layer in draw order (hierarchy order), with what the groups and
    // masks above make of each. Nested layers are left to themselves.
    std::vector<UiGraphicEntry> CollectGraphics();

    // Every canvas layer of the current world, lowest sortingOrder first (ties: hierarchy order).
    static std::vector<Canvas*> LayersInDrawOrder();
    // Lays out and draws every layer; hooked to the render pipeline's overlay.
    static void DrawAll(RenderDevice& device);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    static void HookRenderPipeline();
};

}  // namespace engine
