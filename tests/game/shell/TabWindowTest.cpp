/*
 * Opens a tab window through the dialog fixture and checks how tabs, the current name and the
 * change event stay in step. Activating by name switches the tabs at once, while their look
 * follows through an animator some frames later. Badge counts are set when a tab is added or
 * changed by name afterwards.
 */
#include "game/shell/TabWindow.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/render/SpriteAtlas.h"
#include "game/shell/GameButton.h"
#include "game/shell/WindowTab.h"

namespace Quorvel::testing {
namespace {

class TabWindowTest : public DialogTest {
protected:
    TabWindowTest() {
        tabs = dynamic_cast<TabWindow*>(&Open("TabWindow"));
        tabs->onTabChanged.Connect([this](const std::string& name) { changes.push_back(name); }).Release();
    }
    // Reads the animator's input flag, which is set without a frame; the visible state comes
    // later.
    static bool AnimatorActive(WindowTab& tab) { return tab.animator->GetBool("Active"); }

    TabWindow* tabs = nullptr;
    // Names reported by onTabChanged, in order, so a test can also see that no event was raised.
    std::vector<std::string> changes;
};

TEST_F(TabWindowTest, OneTabIsActiveAtATime) {
    ASSERT_NE(tabs, nullptr);
    WindowTab* coins = tabs->AddTab("coins", engine::SpriteAtlas::Get("coin"), 0);
    WindowTab* hearts = tabs->AddTab("hearts", engine::SpriteAtlas::Get("heart"), 0);
    ASSERT_TRUE(coins && hearts);
    // With no current name yet, added tabs start inactive and the window does not pick one itself.
    EXPECT_FALSE(coins->active());
    EXPECT_FALSE(hearts->active());
    EXPECT_EQ(coins->gameObject().parent(), &tabs->tabGrid->gameObject());
    EXPECT_EQ(coins->icon->sprite, engine::SpriteAtlas::Get("coin"));
    EXPECT_EQ(coins->window.get(), tabs);

    tabs->ActiveTab("hearts");
    EXPECT_FALSE(coins->active());
    EXPECT_TRUE(hearts->active());
    EXPECT_TRUE(AnimatorActive(*hearts));
    EXPECT_FALSE(AnimatorActive(*coins));
    EXPECT_EQ(tabs->CurrentTab(), "hearts");
    EXPECT_EQ(changes, std::vector<std::string>{"hearts"});

    // A tab added now starts active exactly when it carries the current name.
    WindowTab* again = tabs->AddTab("hearts", nullptr, 0);
    EXPECT_TRUE(again->active());
    // An unknown name still switches the active tabs off, but keeps the current name and raises no
    // event. The window can therefore have a current name with no active tab.
    tabs->ActiveTab("nothing");
    EXPECT_FALSE(hearts->active());
    EXPECT_EQ(tabs->CurrentTab(), "hearts") << "no tab became active";
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(TabWindowTest, OnlyTheActiveTabLooksActive) {
    WindowTab* first = tabs->AddTab("first", nullptr, 0);
    WindowTab* second = tabs->AddTab("second", nullptr, 0);
    // Both backgrounds turn grey only through the animator, so frames must run before the look is
    // read.
    Step(2);
    EXPECT_TRUE(first->background->grey);
    EXPECT_TRUE(second->background->grey);
    tabs->ActiveTab("second");
    Step(2);  // the animator takes its transition, then enters the state
    EXPECT_TRUE(first->background->grey);
    EXPECT_FALSE(second->background->grey);
}

TEST_F(TabWindowTest, TheBadgeShowsACountAboveZero) {
    WindowTab* tab = tabs->AddTab("gifts", nullptr, 3);
    EXPECT_TRUE(tab->countContainer->activeSelf());
    EXPECT_EQ(tab->countLabel->text, "3");
    tabs->ChangeTabInfo("gifts", 0);
    EXPECT_FALSE(tab->countContainer->activeSelf());
    // No tab has this name, so the call changes nothing: the count of "gifts" stays at 0.
    tabs->ChangeTabInfo("other", 7);
    EXPECT_EQ(tab->Count(), 0);
}

TEST_F(TabWindowTest, TappingATabActivatesIt) {
    tabs->AddTab("first", nullptr, 0);
    WindowTab* second = tabs->AddTab("second", nullptr, 0);
    StepSeconds(0.3);  // fully shown
    // A tap is a press frame followed by a release frame. The single entry in changes also shows
    // that adding the tabs raised no event.
    Tap(second->gameObject());
    EXPECT_TRUE(second->active());
    EXPECT_EQ(changes, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace Quorvel::testing
