#pragma once
// A sprite (or a flat colour) over the element's rectangle: stretched, nine-sliced, aspect-preserving,
// or partly filled (a bar, a radial timer) from one edge or around the centre.
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// Sliced keeps a bordered sprite's edges at their size (panels, buttons of any size).
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or Top; a radial fill starts
// at the given side and sweeps round.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;  // nullptr: a flat rectangle in the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1, for Filled
    bool preserveAspect = false;
    // Drawn desaturated (a locked or unavailable look), whatever the colour.
    bool grey = false;

    // Sizes the rectangle to the sprite's pixels, one canvas unit each.
    void SetNativeSize();
    // The part of the rectangle the sprite covers (local space): all of it, or the centred fit of
    // the sprite's aspect.
    Rect DrawRect();

    void Draw(UiDrawContext& ctx) override;

private:
    // False when the element is turned or mirrored (slicing draws upright only).
    bool DrawSliced(UiDrawContext& ctx, const Sprite& s, const Rect& r, Color c);
    void DrawFilled(UiDrawContext& ctx, const Sprite* s, const Rect& r, Color c);
};

}  // namespace engine
