#include "engine/ui/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::ApplyLayout() {
    auto* rt = GetComponent<RectTransform>();
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!rt || screen.x <= 0 || screen.y <= 0) return;
    Rect area = Screen::safeArea();
    if (applied_ && area == lastArea_ && screen == lastScreen_) return;
    // The safe area is in pixels from the lower-left corner, as the anchors are fractions from it.
    rt->setAnchors({area.x / screen.x, area.y / screen.y},
                   {(area.x + area.width) / screen.x, (area.y + area.height) / screen.y});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    lastArea_ = area;
    lastScreen_ = screen;
    applied_ = true;
    ++applyCount_;
}

}  // namespace engine
