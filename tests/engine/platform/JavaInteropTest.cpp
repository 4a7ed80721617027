/*
 * Exercises the C++ side of the Java interop with a small object that answers calls by method
 * name. Values go in as JavaValue arguments, pass through Invoke, and come out through typed calls
 * that throw JavaException when the kind does not match. ClassRegistry is shared by the whole
 * process, so each test that registers a class removes it again at its end.
 */
#include "engine/platform/JavaInterop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine::java {
namespace {

// Test object whose Invoke picks by method name: "echo" hands back its first argument, so a test
// can choose which kind a typed call receives, and "flag" checks its arguments against one Boolean
// first. Other names end in ThrowNoSuchMethod.
class Echo final : public JavaObject {
public:
    std::string_view className() const override { return "test.Echo"; }
    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        if (method == "echo") return args.empty() ? JavaValue() : args[0];
        if (method == "flag") {
            ExpectArgs(className(), method, args, {JavaValue::Kind::Boolean});
            return args[0];
        }
        ThrowNoSuchMethod(className(), method);
    }
};

TEST(JavaInteropTest, ValuesReadAsTheirKindAndRefuseOthers) {
    auto echo = std::make_shared<Echo>();
    EXPECT_EQ(echo->CallString("echo", {JavaValue("hi")}), "hi");
    EXPECT_EQ(echo->CallString("echo", {JavaValue(JavaString())}), std::nullopt) << "a null String";
    EXPECT_TRUE(echo->CallBool("echo", {JavaValue(true)}));
    EXPECT_THROW(echo->CallBool("echo", {JavaValue("true")}), JavaException) << "a String is not a boolean";
    // Without arguments "echo" returns a default JavaValue, which counts as null.
    EXPECT_THROW(echo->CallBool("echo", {}), JavaException) << "null is not a boolean";
    EXPECT_THROW(echo->CallString("echo", {JavaValue(echo)}), JavaException);
    EXPECT_EQ(JavaValue(echo).AsObject(), echo);
    EXPECT_EQ(JavaValue(echo).TypeName(), "test.Echo");
    try {
        echo->Call("flag", {JavaValue("yes")});
        FAIL() << "a String passed for a boolean parameter";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.className(), "java.lang.NoSuchMethodError");
        // The message names the kinds of the arguments that were passed, not the parameters that
        // were expected.
        EXPECT_STREQ(e.what(), "test.Echo.flag(String)");
    }
}

TEST(JavaInteropTest, RegistryMakesObjectsByNameAndKnowsTheActivity) {
    EXPECT_THROW(ClassRegistry::New("test.Missing"), JavaException);
    ClassRegistry::Register("test.Echo", [](JavaArgs) { return std::make_shared<Echo>(); });
    EXPECT_EQ(ClassRegistry::New("test.Echo")->className(), "test.Echo");
    EXPECT_NE(ClassRegistry::GetStaticObjectField(std::string(kPlayerClass), std::string(kCurrentActivityField)), nullptr);
    EXPECT_THROW(ClassRegistry::GetStaticObjectField("test.Echo", "nothing"), JavaException);
    ClassRegistry::SetStaticField("test.Echo", "text", JavaValue("x"));
    EXPECT_THROW(ClassRegistry::GetStaticObjectField("test.Echo", "text"), JavaException) << "not an object";
    ClassRegistry::Unregister("test.Echo");
    EXPECT_FALSE(ClassRegistry::IsRegistered("test.Echo"));
}

TEST(JavaInteropTest, RegistryServesManyThreadsAtOnce) {
    std::atomic<int> made{0};
    ClassRegistry::Register("test.Echo", [&](JavaArgs) {
        // Four threads run this factory, possibly at the same moment, so the counter has to be
        // atomic.
        ++made;
        return std::make_shared<Echo>();
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) ClassRegistry::New("test.Echo")->Call("echo");
        });
    // Writes a static field while the other threads create objects, so that reads and writes of
    // the registry overlap.
    for (int i = 0; i < 50; ++i) ClassRegistry::SetStaticField("test.Echo", "n", JavaValue(i % 2 == 0));
    for (auto& t : threads) t.join();
    // 4 threads times 200 objects.
    EXPECT_EQ(made.load(), 800);
    // The factory refers to the local counter, so it must leave the registry before the test
    // returns.
    ClassRegistry::Unregister("test.Echo");
}

}  // namespace
}  // namespace engine::java
