/*
 * Exercises a text field from focus to the end of the edit. A tap gives focus, queued text and
 * edit keys change the value during a Step, and Return or a press elsewhere ends the edit. The
 * fixture records both signals, so the tests can check how often they fire as well as the
 * resulting text.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

using testing::UiFixture;

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& go = Element(*canvasObject, "Code", {0, 0}, {600, 120});
        go.AddComponent<Image>();
        Label& text = Element(go, "Text", {0, 0}, {580, 100}).AddComponent<Label>();
        Label& hint = Element(go, "Placeholder", {0, 0}, {580, 100}).AddComponent<Label>();
        hint.text = "Enter a code";
        field = &go.AddComponent<InputField>();
        field->textComponent = &text;
        field->placeholder = &hint;
        field->characterLimit = 5;
        // The handlers write into the fixture's vectors, which keep the order of the calls and
        // would reveal repeated ones.
        field->onValueChanged.Connect(field, [this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Connect(field, [this](const std::string& s) { ended.push_back(s); });
        Step();
    }
    // Queued text has no effect until the frame runs, so the Step belongs to the typing.
    void Type(std::string s) {
        Input::QueueText(std::move(s));
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypesOnlyWhileFocusedWithinTheLimit) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());

    Tap(ScreenAt({0, 0}));
    ASSERT_TRUE(field->isFocused());
    EXPECT_FALSE(field->placeholder->enabled());
    Type("ab\n\tc");  // control characters are dropped
    EXPECT_EQ(field->text(), "abc");
    // The trailing bar is a caret, shown in the label while the field is focused. It never becomes
    // part of text().
    EXPECT_EQ(field->textComponent->text, "abc|");
    Type("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters, two fit
    // The limit of 5 counts letters, not bytes: three plus two letters fit, although they take 7
    // bytes.
    EXPECT_EQ(field->text(), "abc\xC3\xA9\xC3\xA9");
    Input::QueueEditKey(EditKey::Backspace);
    Step();
    EXPECT_EQ(field->text(), "abc\xC3\xA9");  // a whole letter goes, not one byte
    // One entry for each edit that altered the text; what was typed without focus left none.
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abc\xC3\xA9\xC3\xA9", "abc\xC3\xA9"}));

    Input::QueueEditKey(EditKey::Return);
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc\xC3\xA9"});
    EXPECT_EQ(field->textComponent->text, "abc\xC3\xA9");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap(ScreenAt({0, 0}));
    Type("x");
    // The field covers y -60..60, so this press lands outside it.
    Tap(ScreenAt({0, 700}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"x"});
    field->SetText("");
    EXPECT_TRUE(field->placeholder->enabled());
}

}  // namespace
}  // namespace engine
