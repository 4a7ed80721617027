/*
 * Exercises buttons that act as one group through a list shared by the whole class. The fixture
 * puts three of them on a canvas and logs each selection change as text, so a test can check the
 * final states as well as the order of the notifications. One test clicks through Tap, the other
 * calls Select directly.
 */
#include "game/shell/OptionButton.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Quorvel::testing {
namespace {

class OptionButtonTest : public ShellUiTest {
protected:
    OptionButtonTest() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& go = engine::CreateUiObject(canvas, "Option" + std::to_string(i));
            // The buttons sit at y = -300, 0 and 300, which spaces them apart for the taps.
            go.GetComponent<engine::RectTransform>()->setAnchoredPosition({0, 300.0f * (i - 1)});
            go.AddComponent<engine::Image>();
            auto& b = go.AddComponent<OptionButton>();
            // Button 2 being selected is logged as "2+", being deselected as "2-". Release
            // detaches the connection from its temporary handle, which ends with this statement.
            b.OnSelectionChanged.Connect([this, i](bool s) { changes.push_back(std::to_string(i) + (s ? "+" : "-")); })
                .Release();
            options.push_back(&b);
        }
        Step();
    }
    std::vector<bool> States() {
        std::vector<bool> out;
        for (OptionButton* b : options) out.push_back(b->Selected());
        return out;
    }
    std::vector<OptionButton*> options;
    std::vector<std::string> changes;
};

TEST_F(OptionButtonTest, SelectsOneOfTheGroup) {
    EXPECT_EQ(OptionButton::buttons().size(), 3u);
    struct Click {
        int option;
        std::vector<bool> states;
        std::vector<std::string> changes;
    };
    // The rows run in sequence and only the log is cleared between them, so each click starts from
    // the states the one before it left. The second row expects "0-" ahead of "2+": the old choice
    // is dropped before the new one is announced.
    const Click clicks[] = {
        {0, {true, false, false}, {"0+"}},
        {2, {false, false, true}, {"0-", "2+"}},
        {2, {false, false, false}, {"2-"}},  // the selected one: none is left
        {1, {false, true, false}, {"1+"}},
    };
    for (const Click& c : clicks) {
        changes.clear();
        Tap(options[static_cast<size_t>(c.option)]->gameObject());
        EXPECT_EQ(States(), c.states) << "after clicking " << c.option;
        EXPECT_EQ(changes, c.changes) << "after clicking " << c.option;
    }
}

TEST_F(OptionButtonTest, ADestroyedButtonLeavesTheGroup) {
    options[1]->Select();
    // The selected button is the one that goes, so the next Select meets a group whose choice has
    // vanished. After the step options[1] dangles; States() would read through it and must not be
    // called here.
    options[1]->gameObject().Destroy();
    Step();
    EXPECT_EQ(OptionButton::buttons().size(), 2u);
    options[0]->Select();
    EXPECT_TRUE(options[0]->Selected());
    EXPECT_FALSE(options[2]->Selected());
}

}  // namespace
}  // namespace Quorvel::testing
