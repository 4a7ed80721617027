/*
 * Keeps the page buttons, the marker and the pages in step with the page scroller. Start, screen
 * changes, ChangePage and the scroller's onScreenChanged all end in ApplyPage. A page other than
 * the scroller's current one only sets the scroller moving; the new screen then comes back through
 * onScreenChanged and is applied in full. The current page is not stored here, so the scroller
 * stays the one source of it.
 */
#include "game/home/PageNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/home/Page.h"

namespace Quorvel {

namespace tween = engine::tween;

// With the default screen width of 1080 and selection width of 100, five buttons give (1080 - 100)
// / 4 = 245 each. A single button would divide by zero, hence its own case.
float PageNavigation::UnselectedWidth(int n, float screenWidth, float selectionWidth) {
    return n <= 1 ? selectionWidth : (screenWidth - selectionWidth) / static_cast<float>(n - 1);
}

int PageNavigation::GetCurrentPage() const {
    const engine::SnapScroller* scroller = pageScroll.get();
    return scroller ? scroller->currentScreen() : 0;
}

Page* PageNavigation::PageAt(int screen) const {
    const engine::SnapScroller* scroller = pageScroll.get();
    if (!scroller || !scroller->content) return nullptr;
    engine::GameObject& content = scroller->content->gameObject();
    if (screen < 0 || static_cast<size_t>(screen) >= content.childCount()) return nullptr;
    return content.child(static_cast<size_t>(screen))->GetComponent<Page>();
}

void PageNavigation::Start() {
    if (engine::SnapScroller* scroller = pageScroll.get(); scroller && scroller->content) {
        engine::GameObject& content = scroller->content->gameObject();
        for (size_t i = 0; i < content.childCount(); ++i) content.child(i)->SetActive(true);
        scroller->onScreenChanged.Connect(this, [this](int page) { SetCurrentPage(page); });
    }
    if (engine::RectTransform* marker = Selection.get()) marker->gameObject().SetActive(true);
    OnScreenInfoChanged();
    Invoke("Init", 0.1, [this] { Init(); });
}

// Runs 0.1 s after Start has already applied the page once. A page that is active by then is not
// told again, since ApplyPage checks isActive.
void PageNavigation::Init() { ApplyPage(GetCurrentPage()); }

void PageNavigation::OnScreenInfoChanged() {
    if (engine::RectTransform* bg = SelectionContentBG.get()) {
        bg->setSizeDelta({selectionWidth, bg->sizeDelta().y});
        const engine::Vec2 at = bg->anchoredPosition();
        bg->setAnchoredPosition({selectionWidth * 0.5f, at.y});
    }
    ApplyPage(GetCurrentPage());
}

void PageNavigation::ApplyPage(int page) {
    engine::SnapScroller* scroller = pageScroll.get();
    if (scroller && page != scroller->currentScreen()) {
        scroller->ApplyLayout();
        scroller->GoToScreen(page);
        return;
    }
    const int n = static_cast<int>(PagesButton.size());
    if (n == 0) return;
    const float w = UnselectedWidth(n, screenWidth, selectionWidth);
    engine::RectTransform* marker = Selection.get();
    for (int i = 0; i < n; ++i) {
        PageNavigationButton* button = PagesButton[i].get();
        if (!button) continue;
        const bool selected = i == page;
        if (marker) {
            engine::Ref<PageNavigationButton> self(button);
            engine::Ref<engine::LayoutGroup> layout = LayoutGroup;
            tween::To([self] { return self ? self->width() : 0.0f; },
                      [self](float v) {
                          if (PageNavigationButton* b = self.get()) b->width(v);
                      },
                      selected ? selectionWidth : w, kWidthSeconds)
                .SetTarget(engine::Ref<engine::Object>(button))
                .OnUpdate([layout] {
                    // The row is laid out anew on every step of the widths.
                    if (engine::LayoutGroup* group = layout.get()) {
                        group->setEnabled(false);
                        group->setEnabled(true);
                    }
                });
        }
        if (engine::Animator* a = button->animator.get()) a->SetBool("Selected", selected);
        if (Page* p = PageAt(i)) {
            // Pages are visited in button order, so on a move from page 3 to page 1 the new page's
            // onActivate runs before the old one's onDeactivate. The flag is written after these
            // calls, so during them it still holds the old state.
            if (selected && !p->isActive) p->onActivate();
            if (!selected && p->isActive) p->onDeactivate();
            p->isActive = selected;
        }
    }
    // Page 2 of five at the default sizes gives 245 * 2 - 540 = -50.
    if (marker) tween::DoLocalMove(marker->transform(), {MarkerX(page, w, screenWidth), 0, 0}, kMarkerSeconds);
}

}  // namespace Quorvel
