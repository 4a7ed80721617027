/*
 * Checks that a row of buttons and a snapping scroller agree on one selected page. ChangePage just
 * sets the pages moving; when the scroller settles, the new page is activated, the old one is
 * switched off, and the widths, marker and button faces follow. The fixture builds three pages and
 * three buttons with the middle page as the start, and records each activation in order, so a
 * repeated or early one shows up in the list.
 */
#include "game/home/PageNavigation.h"

#include <gtest/gtest.h>

#include "../shell/ShellUiTest.h"
#include "engine/ui/RectMask.h"
#include "engine/render/SpriteAtlas.h"
#include "game/home/Page.h"
#include "game/home/PageButtonSkin.h"
#include "game/scenes/SceneUi.h"

namespace Quorvel::testing {
namespace {

class PageNavigationTest : public ShellUiTest {
protected:
    PageNavigationTest() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        SceneUi::MakeCanvas(canvas, 0);
        engine::GameObject& root = SceneUi::FullScreenChild(canvas, "Pages");
        engine::GameObject& viewport = SceneUi::FullScreenChild(root, "Viewport");
        viewport.AddComponent<engine::RectMask>();
        engine::GameObject& content = SceneUi::FullScreenChild(viewport, "Content");
        for (int i = 0; i < 3; ++i) {
            Page& page = SceneUi::FullScreenChild(content, "Page" + std::to_string(i)).AddComponent<Page>();
            // Records the page's index on each activation; the order and number of entries are
            // what the tests compare.
            page.OnActivate.Connect(&page, [this, i] { activations.push_back(i); });
            pages.push_back(&page);
        }
        scroller = &root.AddComponent<engine::SnapScroller>();
        scroller->viewport = viewport.GetComponent<engine::RectTransform>();
        scroller->content = content.GetComponent<engine::RectTransform>();
        scroller->startingScreen = 1;

        engine::GameObject& row = SceneUi::Child(canvas, "PageRow", {1080, 200}, {0, -860});
        // Inactive until the scroller, buttons and selection parts are assigned, so the navigation
        // starts with the whole row known.
        row.SetActive(false);
        nav = &row.AddComponent<PageNavigation>();
        nav->pageScroll = scroller;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& button = SceneUi::Child(row, "Button" + std::to_string(i), {300, 200}, {0, 0});
            auto& skin = button.AddComponent<PageButtonSkin>();
            skin.image = &SceneUi::AddImage(button, "button_grey");
            skin.normalSprite = engine::SpriteAtlas::Get("button_grey");
            skin.selectedSprite = engine::SpriteAtlas::Get("button_blue");
            button.AddComponent<engine::Animator>(PageButtonSkin::Controller());
            nav->PagesButton.emplace_back(&button.AddComponent<PageNavigationButton>());
        }
        nav->Selection = SceneUi::Child(row, "Selection", {100, 20}, {0, 0}).GetComponent<engine::RectTransform>();
        nav->SelectionContentBG = SceneUi::Child(row, "SelectionBG", {10, 200}, {0, 0}).GetComponent<engine::RectTransform>();
        row.SetActive(true);
        Step();
        // Gives the opening selection time to settle, so each test begins with page 1 selected and
        // the widths at rest.
        StepSeconds(0.5);
    }
    float Width(int i) { return nav->PagesButton[i]->width(); }
    // Centre-based: 0 is the middle of the 1080 wide row and -540 its left edge.
    float MarkerX() { return nav->Selection->transform().localPosition().x; }
    // Each button's face: S selected, N not.
    std::string Faces() {
        // Reads the sprite really shown rather than the selection state, so it also covers the
        // animator and the skin between them.
        std::string out;
        for (const auto& b : nav->PagesButton)
            out += b->GetComponent<PageButtonSkin>()->image->sprite == engine::SpriteAtlas::Get("button_blue") ? 'S' : 'N';
        return out;
    }

    engine::SnapScroller* scroller = nullptr;
    PageNavigation* nav = nullptr;
    std::vector<Page*> pages;
    std::vector<int> activations;
};

TEST(PageNavigationRow, WidthsAndMarkerPlaces) {
    // The selected button takes 100 and the other two share the rest: (1080 - 100) / 2 = 490. With
    // one button there are no others to share it, and the 100 comes back unchanged.
    EXPECT_FLOAT_EQ(PageNavigation::UnselectedWidth(3, 1080, 100), 490);
    EXPECT_FLOAT_EQ(PageNavigation::UnselectedWidth(1, 1080, 100), 100) << "a single button divides by nothing";
    // Each place is the page number times 490, less half the row: 2 * 490 - 540 = 440.
    for (auto [p, x] : {std::pair{0, -540.f}, std::pair{1, -50.f}, std::pair{2, 440.f}})
        EXPECT_FLOAT_EQ(PageNavigation::MarkerX(p, 490, 1080), x) << p;
}

TEST_F(PageNavigationTest, TheStartingPageIsSelectedOnce) {
    EXPECT_EQ(activations, std::vector<int>{1}) << "activated on the change to selected only";
    // The widths fill the row, 490 + 100 + 490 = 1080, with the narrow one at the selected page.
    EXPECT_NEAR(Width(1), 100, 0.01f);
    EXPECT_NEAR(Width(0), 490, 0.01f);
    EXPECT_NEAR(MarkerX(), -50, 0.01f);
    EXPECT_NEAR(nav->SelectionContentBG->sizeDelta().x, 100, 0.01f);
    EXPECT_NEAR(nav->SelectionContentBG->anchoredPosition().x, 50, 0.01f);
    EXPECT_TRUE(pages[1]->isActive);
    EXPECT_EQ(Faces(), "NSN");
}

TEST_F(PageNavigationTest, AButtonMovesThePagesAndTheSettlingSelects) {
    nav->ChangePage(2);
    EXPECT_FALSE(pages[2]->isActive) << "nothing is selected before the pages settle";
    // A second is enough for the scroll to end and for the widths and marker to reach their new
    // places.
    StepSeconds(1);
    EXPECT_EQ(scroller->currentScreen(), 2);
    EXPECT_EQ(activations, (std::vector<int>{1, 2}));
    EXPECT_FALSE(pages[1]->isActive);
    EXPECT_NEAR(Width(2), 100, 0.01f);
    EXPECT_NEAR(Width(1), 490, 0.01f);
    EXPECT_NEAR(MarkerX(), 440, 0.01f);
    EXPECT_EQ(Faces(), "NNS") << "the animators follow the selection";

    // Asking for the page already shown must not add a third entry, since activation marks a
    // change and not a request.
    nav->ChangePage(2);
    StepSeconds(0.5);
    EXPECT_EQ(activations, (std::vector<int>{1, 2})) << "the selected page is not told again";
}

}  // namespace
}  // namespace Quorvel::testing
