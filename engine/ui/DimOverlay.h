#pragma once
// A colour over its whole rectangle (usually the screen) with transparent holes, rectangles or
// circles, around chosen elements or screen rectangles: a tutorial dims everything but what the
// player should tap. The dimmed part takes pointer events; the holes let them through to what is
// under them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;
class RenderDevice;

enum class HoleShape { Rectangle, Circle };

class DimOverlay : public Graphic {
public:
    DimOverlay() { color = Color{0, 0, 0, 0.7f}; }

    // A hole around an element: its screen bounds grown by padding (canvas units); a circle's radius
    // is half the larger side plus the padding. It follows the element; a destroyed one leaves none.
    void AddHole(RectTransform& target, HoleShape shape, float padding = 0);
    // A hole over a fixed screen rectangle (pixels, x, y the top-left corner).
    void AddScreenHole(Rect screenRect, HoleShape shape);
    void ClearHoles() { holes_.clear(); }
    size_t holeCount() const { return holes_.size(); }
    bool IsInHole(Vec2 screen);

    bool IsRaycastLocationValid(Vec2 screen) override { return !IsInHole(screen); }
    void Draw(UiDrawContext& ctx) override;

private:
    struct Hole {
        Ref<RectTransform> target;
        bool followsTarget = false;
        Rect screenRect;
        HoleShape shape;
        float padding = 0;
    };
    struct ScreenHole {
        Rect rect;  // pixels, top-left corner
        HoleShape shape;
        bool operator==(const ScreenHole&) const = default;
    };
    std::vector<ScreenHole> ResolveHoles();
    // The picture of the dim over area with its holes cut out (needed for round holes).
    void BuildMask(const SDL_Rect& area, const std::vector<ScreenHole>& holes);
    // Dims area but for rectangle holes, as filled rectangles.
    static void FillAroundRectangles(RenderDevice& device, const SDL_Rect& area, const std::vector<ScreenHole>& holes,
                                     Color color);

    std::vector<Hole> holes_;
    // The last mask drawn: rebuilt only when the area or a hole moved.
    std::vector<ScreenHole> maskHoles_;
    SDL_Rect maskArea_{0, 0, 0, 0};
    Sprite mask_;
};

}  // namespace engine
