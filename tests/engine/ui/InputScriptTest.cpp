/*
 * Checks the text format for scripted input and the player that replays it. ParseInputScript turns
 * lines of frame, kind and position into events, or returns nothing and fills in an error message.
 * InputScriptPlayer then queues the events of a given frame into Input, where BeginFrame makes
 * them visible. Scripts use a 1080 x 1920 reference area, which the player scales to the actual
 * screen.
 */
#include "engine/ui/InputScript.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

using K = InputScriptEvent::Kind;

struct GoodCase {
    const char* name;
    const char* text;
    std::vector<InputScriptEvent> expected;
};

// Two events may share a frame, and both ends of the reference area are allowed. A back event has
// no position in the script and is expected to carry zeros.
TEST(InputScript, ParsesValidScripts) {
    const GoodCase cases[] = {
        {"empty", "", {}},
        {"comments and blanks", "# nothing\n\n   \t\n# more\n", {}},
        {"one tap", "10 down 540 1500\n12 up 540 1500\n", {{10, K::Down, 540, 1500}, {12, K::Up, 540, 1500}}},
        {"move and back, trailing comment, CRLF",
         "3 move 1.5 2.25 # drag\r\n3 back\r\n",
         {{3, K::Move, 1.5f, 2.25f}, {3, K::Back, 0, 0}}},
        {"edges of the reference area", "0 down 0 0\n0 up 1080 1920", {{0, K::Down, 0, 0}, {0, K::Up, 1080, 1920}}},
        {"extra spaces", "  7   down   1   2  ", {{7, K::Down, 1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with leftover text to prove that a successful parse clears the message.
        std::string error = "stale";
        auto events = ParseInputScript(c.text, error);
        ASSERT_TRUE(events.has_value()) << error;
        EXPECT_TRUE(error.empty());
        // Stops the test on a wrong count, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(events->size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*events)[i].frame, c.expected[i].frame);
            EXPECT_EQ((*events)[i].kind, c.expected[i].kind);
            EXPECT_FLOAT_EQ((*events)[i].x, c.expected[i].x);
            EXPECT_FLOAT_EQ((*events)[i].y, c.expected[i].y);
        }
    }
}

struct BadCase {
    const char* text;
    const char* error;  // the whole message
};

TEST(InputScript, RejectsMalformedLinesNamingTheLineAndTheReason) {
    const BadCase cases[] = {
        {"1 tap 3 4", "line 1: unknown event 'tap' (expected down, up, move or back)"},
        {"# ok\nx down 1 2", "line 2: the frame 'x' is not a whole number"},
        {"1.5 down 1 2", "line 1: the frame '1.5' is not a whole number"},
        {"-1 down 1 2", "line 1: the frame -1 is negative"},
        {"5 down 1 2\n4 up 1 2", "line 2: frame 4 comes after frame 5"},
        {"5", "line 1: an event kind (down, up, move or back) must follow the frame"},
        {"5 down 1", "line 1: 'down' needs exactly two numbers X Y"},
        {"5 move 1 2 3", "line 1: 'move' needs exactly two numbers X Y"},
        {"5 up one 2", "line 1: X 'one' is not a number"},
        {"5 up 1 2px", "line 1: Y '2px' is not a number"},
        {"5 up 1 nan", "line 1: Y 'nan' is not a number"},
        {"5 down 1081 2", "line 1: X 1081 is outside 0..1080"},
        {"5 down 1 -3", "line 1: Y -3 is outside 0..1920"},
        {"\n\n5 back 1 2", "line 3: 'back' takes no position"},
        {"5 DOWN 1 2", "line 1: unknown event 'DOWN' (expected down, up, move or back)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, error).has_value());
        // The message is compared in full, so any change of wording in the parser has to be
        // repeated in the table.
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, PlayerQueuesEachFrameInScreenPixels) {
    Input::Reset();
    Screen::SetSize(540, 960);  // half the reference resolution
    std::string error;
    auto events = ParseInputScript("2 down 100 200\n2 move 110 200\n4 up 120 200\n", error);
    ASSERT_TRUE(events) << error;
    InputScriptPlayer player(*events);
    // The script has nothing for frame 1, so the following BeginFrame must show no press.
    player.QueueFrame(1);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    player.QueueFrame(2);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // The script point (100, 200) is halved to (50, 100). The move in the same frame shifts the
    // current position to (55, 100) but leaves the press position alone.
    EXPECT_EQ(Input::pointerDownPosition(), Vec2(50, 100));
    EXPECT_EQ(Input::pointerPosition(), Vec2(55, 100));
    EXPECT_FALSE(player.finished());
    // Frame 3 has no events and is skipped. The player reports finished once the last event, on
    // frame 4, has been queued.
    player.QueueFrame(4);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vec2(60, 100));
    EXPECT_TRUE(player.finished());
    // Input and Screen keep static state, so both are put back or later tests would start with
    // this size and pointer.
    Input::Reset();
    Screen::Reset();
}

}  // namespace
}  // namespace engine
