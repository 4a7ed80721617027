/*
 * Feeds messages to an error panel and reads back which lines remain, in which order and in which
 * colour. The fixture wires the panel by hand: a template name to build lines from, and a
 * container with a vertical layout to hold them. Each showError call both adds a line at the top
 * and trims old ones, so tests step a frame before they count what is left.
 */
#include "game/shell/ErrorContainer.h"

#include <gtest/gtest.h>

#include "ShellUiTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/shell/UIError.h"

namespace Quorvel::testing {
namespace {

class ErrorContainerTest : public ShellUiTest {
protected:
    ErrorContainerTest() {
        engine::GameObject& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& panelObject = engine::CreateUiObject(canvas, "ErrorPanel");
        engine::GameObject& lines = engine::CreateUiObject(panelObject, "Lines");
        lines.AddComponent<engine::VerticalLayoutGroup>();
        panel = &panelObject.AddComponent<ErrorContainer>();
        panel->errorTemplate = ShellTemplates::kUIError;
        panel->container = &lines;
    }
    // The texts of the lines that remain, top first.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (UIError* e : panel->gameObject().GetComponentsInChildren<UIError>(true)) out.push_back(e->text());
        return out;
    }
    ErrorContainer* panel = nullptr;
};

TEST_F(ErrorContainerTest, NewLinesEnterAtTheTopAndThreeOlderOnesStay) {
    // The limit must hold both when lines arrive over several frames and when all five come in one
    // frame, before trimmed lines have had a frame to go away.
    for (bool sameFrame : {false, true}) {
        for (const char* text : {"e1", "e2", "e3", "e4", "e5"}) {
            panel->showError(text);
            if (!sameFrame) Step();
        }
        Step();
        // The newest line plus three older ones remain, so of five messages only e1 is dropped.
        EXPECT_EQ(Lines(), (std::vector<std::string>{"e5", "e4", "e3", "e2"})) << (sameFrame ? "one frame" : "frames");
        // Empties the panel so that the second pass starts from nothing.
        for (UIError* e : panel->gameObject().GetComponentsInChildren<UIError>(true)) e->DestroySelf();
        Step();
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(ErrorContainerTest, LinesTakeTheirColour) {
    panel->showError("warned");
    panel->showErrorColored("failed", engine::Color{1, 0, 0, 1});
    auto lines = panel->gameObject().GetComponentsInChildren<UIError>(true);
    ASSERT_EQ(lines.size(), 2u);
    // The later message comes first, since new lines enter above the old.
    EXPECT_EQ(lines[0]->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(lines[1]->color(), ErrorContainer::kDefaultColor);
    EXPECT_FLOAT_EQ(lines[1]->color().b, 0.368f);
}

TEST_F(ErrorContainerTest, WithoutATemplateOnlyOldLinesAreTrimmed) {
    for (const char* text : {"a", "b", "c", "d"}) panel->showError(text);
    Step();
    panel->errorTemplate.clear();
    // Trimming happens even though no line can be made: of d, c, b, a the three newest stay and a
    // goes.
    panel->showError("lost");
    Step();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"d", "c", "b"}));
}

}  // namespace
}  // namespace Quorvel::testing
