#pragma once
// The row of page buttons under the home's pages: the selected page's button widens and a marker
// slides under it; the selected page is told once it becomes selected. A page chosen by button
// first moves the pages; the scroller's settling then selects it here.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScroller.h"
#include "game/home/PageNavigationButton.h"

namespace Quorvel {

class Page;

class PageNavigation : public engine::Component {
public:
    static constexpr float kWidthSeconds = 0.2f;
    static constexpr float kMarkerSeconds = 0.15f;

    std::vector<engine::Ref<PageNavigationButton>> PagesButton;
    engine::Ref<engine::RectTransform> Selection;  // optional: without it nothing animates
    engine::Ref<engine::RectTransform> SelectionContentBG;
    float screenWidth = 1080;
    float selectionWidth = 100;
    engine::Ref<engine::SnapScroller> pageScroll;
    engine::Ref<engine::LayoutGroup> LayoutGroup;

    // The width of an unselected button among n; a single button is the selected one.
    static float UnselectedWidth(int n, float screenWidth, float selectionWidth);
    // The marker's local x under page p.
    static float MarkerX(int p, float unselectedWidth, float screenWidth) { return unselectedWidth * p - screenWidth * 0.5f; }

    void ChangePage(int page) { ApplyPage(page); }
    void SetCurrentPage(int page) { ApplyPage(page); }
    int GetCurrentPage() const;
    void OnScreenInfoChanged();
    void Init();

    void Start() override;

private:
    void ApplyPage(int page);
    Page* PageAt(int screen) const;
};

}  // namespace Quorvel
