/*
 * Taps toggles through the fixture's pointer input and compares their state, their mark and a log
 * of the change callbacks. The first test follows a lone toggle, the second two toggles sharing a
 * group.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

class ToggleTest : public UiFixture {
protected:
    Toggle& MakeToggle(std::string name, Vec2 pos, std::vector<std::pair<std::string, bool>>& log) {
        GameObject& go = Element(*canvasObject, name, pos, {120, 120});
        go.AddComponent<Image>();
        GameObject& mark = Element(go, "Check", {0, 0}, {80, 80});
        Toggle& t = go.AddComponent<Toggle>();
        t.graphic = &mark.AddComponent<Image>();
        // Captures the name by value because the parameter is gone once this returns; the log is
        // held by reference, so it must outlive the toggle's callbacks.
        t.onValueChanged.Connect(&t, [&log, name](bool on) { log.emplace_back(name, on); });
        return t;
    }
    std::vector<std::pair<std::string, bool>> log;
};

TEST_F(ToggleTest, ClickFlipsAndShowsTheMark) {
    Toggle& t = MakeToggle("Music", {0, 0}, log);
    Step();
    EXPECT_FALSE(t.graphic->enabled());
    Tap(ScreenAt({0, 0}));
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(t.graphic->enabled());
    Tap(ScreenAt({0, 0}));
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(log, (std::vector<std::pair<std::string, bool>>{{"Music", true}, {"Music", false}}));
    // With false as second argument the state changes but nothing is logged, so the size stays 2.
    t.SetIsOn(true, false);
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    ToggleGroup& group = world.CreateObject("Group").AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", {-200, 0}, log);
    // At 120 units wide, A spans -260 to -140 and B 140 to 260, so a tap at 200 hits B alone.
    Toggle& b = MakeToggle("B", {200, 0}, log);
    a.SetGroup(&group);
    b.SetGroup(&group);
    a.SetIsOn(true);
    log.clear();
    Tap(ScreenAt({200, 0}));
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The order matters: A reports going off before B reports going on.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, bool>>{{"A", false}, {"B", true}}));
    EXPECT_EQ(group.activeToggle(), &b);
    Tap(ScreenAt({200, 0}));  // cannot switch the last one off
    EXPECT_TRUE(b.isOn());
    group.allowSwitchOff = true;
    Tap(ScreenAt({200, 0}));
    EXPECT_FALSE(b.isOn());
    EXPECT_EQ(group.activeToggle(), nullptr);
}

}  // namespace
}  // namespace engine
