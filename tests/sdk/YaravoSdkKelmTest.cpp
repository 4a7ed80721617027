/*
 * Checks the C++ facade over the Java bridge by registering a fake bridge class whose objects
 * write down what reaches them. The fixture puts a factory under YaravoSdkKelm::BridgeClass, so
 * Initialize makes a RecordingBridge, which keeps the listener and the snapshot proxy that the
 * facade hands over. Facade operations are read back from the recorded calls, while events travel
 * the other way, through the kept listener to the registered handlers. Work that starts on another
 * thread reaches the main thread only when a test steps Frame(). Tests that need a bridge call
 * Initialized() or Initialize first.
 */
#include "sdk/YaravoSdkKelm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/JavaInterop.h"
#include "sdk/SdkEvents.h"
#include "tests/sdk/SdkTestSupport.h"

namespace YaravoSDK {
namespace {

using namespace std::chrono_literals;
using engine::java::ClassRegistry;
using engine::java::JavaArgs;
using engine::java::JavaRef;
using engine::java::JavaValue;
using testing::BridgeTest;
using testing::EventLog;
using testing::LogRecorder;
using testing::TestProvider;

// A Java bridge class that writes down every call with its argument types and answers what the
// test sets.
class RecordingBridge final : public engine::java::JavaObject {
public:
    // One recorded call; types and values run in parallel, one entry for each argument in order.
    struct Call {
        std::string method;
        std::vector<std::string> types;
        std::vector<std::string> values;
    };

    std::string_view className() const override { return YaravoSdkKelm::BridgeClass; }
    // Records the call before it does anything else, so that a call that ends in an exception is
    // still counted. It then keeps any proxies, throws if told to, and at last looks up the
    // answer.
    JavaValue Invoke(std::string_view method, JavaArgs args) override {
        Call c{std::string(method), {}, {}};
        for (const JavaValue& a : args) {
            // Each object is written as plain "Object" here and its type name goes into values, so
            // a test can check the kind of an argument and its class or interface apart.
            c.types.push_back(a.kind() == JavaValue::Kind::Object ? "Object" : a.TypeName());
            c.values.push_back(a.kind() == JavaValue::Kind::String    ? *a.AsString()
                               : a.kind() == JavaValue::Kind::Boolean ? (a.AsBool() ? "true" : "false")
                               : a.kind() == JavaValue::Kind::Null    ? "null"
                                                                      : a.TypeName());
        }
        calls.push_back(c);
        // Keeping the references lets a test play the Java side later, on a thread of its choice.
        // A further attachKelm overwrites the listener, so the latest one is used.
        if (method == "attachKelm") listener = args[0].AsObject();
        if (method == "setSnapshotProvider") provider = args[0].AsObject();
        // The part before the colon is what the facade is expected to report as errorCode, here
        // CONFIG_INVALID, while the log line carries the whole message.
        if (method == "initialize" && initializeThrows)
            throw engine::java::JavaException("com.yaravo.sdk.kelm.KelmException", "CONFIG_INVALID: bad config");
        // A method without an entry answers a null JavaValue, which serves both for void methods
        // and for testing the facade's defaults.
        auto it = answers.find(std::string(method));
        return it == answers.end() ? JavaValue() : it->second;
    }

    std::vector<Call> calls;
    std::map<std::string, JavaValue> answers;
    // Copied from the fixture's nextThrows when the object is made; from then on only a change to
    // this field affects the object.
    bool initializeThrows = false;
    JavaRef listener, provider;
};

class BridgeFacadeTest : public BridgeTest {
protected:
    BridgeFacadeTest() {
        // The factory captures the fixture, so it has to be unregistered before the fixture goes
        // away. The copy in made shares ownership and keeps an old bridge readable after the
        // facade has dropped it.
        ClassRegistry::Register(YaravoSdkKelm::BridgeClass, [this](JavaArgs) {
            auto b = std::make_shared<RecordingBridge>();
            b->initializeThrows = nextThrows;
            made.push_back(b);
            return b;
        });
    }
    ~BridgeFacadeTest() override { ClassRegistry::Unregister(YaravoSdkKelm::BridgeClass); }

    // Gives the newest bridge. At least one must have been made, because back() on an empty vector
    // is undefined.
    RecordingBridge& bridge() { return *made.back(); }
    // Starts the facade and wipes the record, so that attachKelm and initialize don't count in the
    // calls a test checks. It uses EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    RecordingBridge& Initialized() {
        EXPECT_TRUE(YaravoSdkKelm::Initialize("{\"cfg\":1}"));
        bridge().calls.clear();
        return bridge();
    }
    // Calls the listener as Java would, on the calling thread. Which thread that is decides
    // whether handlers hear the event at once or in a later frame.
    void SendEvent(const std::string& e, const std::string& p) {
        made.back()->listener->Call("onKelmEvent", {JavaValue(e), JavaValue(p)});
    }

    std::vector<std::shared_ptr<RecordingBridge>> made;
    bool nextThrows = false;
};

// Nothing is initialised here, so the answers come from the facade alone: false, an empty text, or
// "{}" for the snapshot. The factory stays registered, and an empty made list therefore proves
// that no operation creates a bridge on demand.
TEST_F(BridgeFacadeTest, WithoutBridgeEveryOperationAnswersItsDefaultAndCallsNothing) {
    EXPECT_FALSE(YaravoSdkKelm::CanUsePayments());
    EXPECT_FALSE(YaravoSdkKelm::InstallBuiltinUi());
    EXPECT_FALSE(YaravoSdkKelm::IsSignedIn());
    EXPECT_FALSE(YaravoSdkKelm::SignOut());
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "");
    EXPECT_EQ(YaravoSdkKelm::GetDisplayName(), "");
    EXPECT_EQ(YaravoSdkKelm::GetLocalizedProductPrice("coins_1"), "");
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), "{}");
    YaravoSdkKelm::Bootstrap();
    YaravoSdkKelm::StartPurchase("coins_1");
    YaravoSdkKelm::FinishPurchase("txn", true);
    YaravoSdkKelm::MarkCloudDirty("r");
    YaravoSdkKelm::SaveCloudNow("r");
    YaravoSdkKelm::RedeemCode("c");
    YaravoSdkKelm::TrackEvent("e", "{}");
    YaravoSdkKelm::OnHostPause();
    YaravoSdkKelm::OnHostStop();
    YaravoSdkKelm::OnHostDestroy();
    YaravoSdkKelm::SetSnapshotProvider(std::make_shared<TestProvider>());
    EXPECT_TRUE(made.empty()) << "no Java object was made";
}

TEST_F(BridgeFacadeTest, EachOperationMakesOneJavaCallWithItsArgumentsInOrder) {
    RecordingBridge& b = Initialized();
    using V = std::vector<std::string>;
    // One row for each facade operation, with the Java method name and arguments it must produce.
    // An absent transaction key crosses as a Java null, whereas a null snapshot provider still
    // crosses as a proxy object, which is why that row expects "Object" and the interface name.
    struct Case {
        std::function<void()> op;
        std::string method;
        V types, values;
    } cases[] = {
        {[] { YaravoSdkKelm::InstallBuiltinUi(); }, "installBuiltinUi", {}, {}},
        {[] { YaravoSdkKelm::Bootstrap(); }, "bootstrap", {}, {}},
        {[] { YaravoSdkKelm::LoginInteractive(); }, "loginInteractive", {}, {}},
        {[] { YaravoSdkKelm::AcceptLegalDocuments(); }, "acceptLegalDocuments", {}, {}},
        {[] { YaravoSdkKelm::IsSignedIn(); }, "isSignedIn", {}, {}},
        {[] { YaravoSdkKelm::GetUserId(); }, "getUserId", {}, {}},
        {[] { YaravoSdkKelm::GetDisplayName(); }, "getDisplayName", {}, {}},
        {[] { YaravoSdkKelm::StartPurchase("coins_1"); }, "startPurchase", {"String"}, {"coins_1"}},
        {[] { YaravoSdkKelm::CanUsePayments(); }, "canUsePayments", {}, {}},
        {[] { YaravoSdkKelm::GetLocalizedProductPrice("p"); }, "getLocalizedProductPrice", {"String"}, {"p"}},
        {[] { YaravoSdkKelm::FinishPurchase("txn-1", false); }, "finishPurchase", {"String", "boolean"}, {"txn-1", "false"}},
        {[] { YaravoSdkKelm::FinishPurchase(std::nullopt, true); }, "finishPurchase", {"null", "boolean"}, {"null", "true"}},
        {[] { YaravoSdkKelm::SetSnapshotProvider(nullptr); }, "setSnapshotProvider", {"Object"}, {"com.yaravo.sdk.kelm.YaravoSdkKelmBridge$KelmSnapshotProvider"}},
        {[] { YaravoSdkKelm::MarkCloudDirty("wallet"); }, "markCloudDirty", {"String"}, {"wallet"}},
        {[] { YaravoSdkKelm::SaveCloudNow("purchase"); }, "saveCloudNow", {"String"}, {"purchase"}},
        {[] { YaravoSdkKelm::GetCachedRemoteSnapshot(); }, "getCachedRemoteSnapshot", {}, {}},
        {[] { YaravoSdkKelm::RedeemCode("CODE"); }, "redeemCode", {"String"}, {"CODE"}},
        {[] { YaravoSdkKelm::TrackEvent("evt", "{\"a\":1}"); }, "trackEvent", {"String", "String"}, {"evt", "{\"a\":1}"}},
        {[] { YaravoSdkKelm::FlushTelemetry(); }, "flushTelemetry", {}, {}},
        {[] { YaravoSdkKelm::SignOut(); }, "signOut", {}, {}},
        {[] { YaravoSdkKelm::RequestBootstrapExit("user_exit"); }, "requestBootstrapExit", {"String"}, {"user_exit"}},
        {[] { YaravoSdkKelm::OnHostResume(); }, "onHostResume", {}, {}},
        {[] { YaravoSdkKelm::OnHostPause(); }, "onHostPause", {}, {}},
        {[] { YaravoSdkKelm::OnHostStop(); }, "onHostStop", {}, {}},
        {[] { YaravoSdkKelm::OnHostDestroy(); }, "onHostDestroy", {}, {}},
    };
    // The four operations with a boolean result are given booleans to read. The others run on the
    // null answer, which stands for a void return or a null String.
    b.answers = {{"installBuiltinUi", true}, {"isSignedIn", true}, {"canUsePayments", true}, {"signOut", true}};
    for (const auto& c : cases) {
        b.calls.clear();
        c.op();
        // The record was emptied before the operation, so a size of 1 means exactly this call. It
        // is an ASSERT because the next lines read calls[0].
        ASSERT_EQ(b.calls.size(), 1u) << c.method;
        EXPECT_EQ(b.calls[0].method, c.method);
        EXPECT_EQ(b.calls[0].types, c.types) << c.method;
        EXPECT_EQ(b.calls[0].values, c.values) << c.method;
    }
}

TEST_F(BridgeFacadeTest, JavaResultsMapNullToTheDefaultsAndExceptionsReachTheCaller) {
    RecordingBridge& b = Initialized();
    // No answers are set yet, so each getter receives a null from Java and must turn it into its
    // default.
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "");
    EXPECT_EQ(YaravoSdkKelm::GetDisplayName(), "");
    EXPECT_EQ(YaravoSdkKelm::GetLocalizedProductPrice("p"), "");
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), "{}");
    // The assignment replaces the whole map. The text given for signOut is of the wrong type on
    // purpose, to show that a mismatch is thrown to the caller and not turned into false.
    b.answers = {{"getUserId", "u-7"}, {"getCachedRemoteSnapshot", "{\"a\":1}"}, {"isSignedIn", true}, {"signOut", "yes"}};
    EXPECT_EQ(YaravoSdkKelm::GetUserId(), "u-7");
    EXPECT_EQ(YaravoSdkKelm::GetCachedRemoteSnapshot(), "{\"a\":1}");
    EXPECT_TRUE(YaravoSdkKelm::IsSignedIn());
    EXPECT_THROW(YaravoSdkKelm::SignOut(), engine::java::JavaException) << "a String where a boolean was due";
}

TEST_F(BridgeFacadeTest, InitializeMakesOneObjectAttachesThenInitialisesWithTheActivity) {
    ASSERT_TRUE(YaravoSdkKelm::Initialize("{\"cfg\":1}"));
    ASSERT_EQ(made.size(), 1u);
    // The listener is attached before initialize runs, so an event raised during initialize
    // already has somewhere to go.
    ASSERT_EQ(bridge().calls.size(), 2u);
    EXPECT_EQ(bridge().calls[0].method, "attachKelm");
    EXPECT_EQ(bridge().calls[0].values[0], YaravoSdkKelm::EventListenerInterface);
    EXPECT_EQ(bridge().calls[1].method, "initialize");
    EXPECT_EQ(bridge().calls[1].types, (std::vector<std::string>{"Object", "String"}));
    EXPECT_EQ(bridge().calls[1].values[1], "{\"cfg\":1}");
    // The different configuration of the second call has no effect: it answers true, and the
    // record still holds just the first two calls.
    EXPECT_TRUE(YaravoSdkKelm::Initialize("{}"));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(bridge().calls.size(), 2u) << "a second Initialize calls nothing";
}

TEST_F(BridgeFacadeTest, InitializeOffTheMainThreadFailsWithoutEvent) {
    LogRecorder logs;
    EventLog events;
    bool result = true;
    // The join makes the plain bool readable here without a lock and ensures that the call has
    // ended before the checks.
    std::thread([&] { result = YaravoSdkKelm::Initialize("{}"); }).join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(logs.Errors("[YaravoSDK] Initialize must be called from the Kelm main thread."), 1);
    // An event raised on the other thread would be waiting for a frame, so one frame is run before
    // the log is taken as empty.
    Frame();
    EXPECT_TRUE(events.events().empty());
}

TEST_F(BridgeFacadeTest, FailedInitializeRaisesItsEventAtOnceAndARetryReusesTheObject) {
    LogRecorder logs;
    EventLog events;
    nextThrows = true;
    EXPECT_FALSE(YaravoSdkKelm::Initialize("{}"));
    // No frame has run since Initialize, so the event can't have gone through the frame queue.
    ASSERT_EQ(events.events().size(), 1u) << "heard before Initialize returned";
    EXPECT_EQ(events.events()[0], std::make_pair(std::string("OnInitResult"), std::string(R"({"ok":false,"errorCode":"CONFIG_INVALID"})")));
    EXPECT_EQ(logs.Errors("[YaravoSDK] init failed: CONFIG_INVALID: bad config"), 1);
    EXPECT_FALSE(YaravoSdkKelm::isInitialized());

    // Both flags have to change: the existing object has its own copy, and nextThrows reaches only
    // objects made later.
    bridge().initializeThrows = false;
    nextThrows = false;
    EXPECT_TRUE(YaravoSdkKelm::Initialize("{}"));
    EXPECT_EQ(made.size(), 1u) << "the retry reuses the Java object";
    int attaches = 0;
    // The reused object has recorded both attempts, attachKelm and initialize twice over, which
    // gives two attaches.
    for (auto& c : bridge().calls) attaches += c.method == "attachKelm";
    EXPECT_EQ(attaches, 2) << "and attaches a further listener";

    // A cold start drops the bridge but not the handlers. The next Initialize makes a second
    // object, whose own record starts empty and so holds two calls again.
    YaravoSdkKelm::ResetForColdStart();
    EXPECT_FALSE(YaravoSdkKelm::hasBridge());
    EXPECT_TRUE(YaravoSdkKelm::Initialize("{}"));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(bridge().calls.size(), 2u);
    // Drops what the earlier attempts raised, so that the names compared below come from the new
    // bridge alone.
    events.clear();
    SendEvent("BootstrapReady", "{}");
    Frame();
    EXPECT_EQ(events.names(), (std::vector<std::string>{"BootstrapReady"})) << "handlers were kept";
}

TEST_F(BridgeFacadeTest, InitializeFailsCleanlyWhenNoBridgeClassExists) {
    // With no class to instantiate, the failure comes before any Java call, yet it still has to
    // raise OnInitResult and leave no bridge behind.
    ClassRegistry::Unregister(YaravoSdkKelm::BridgeClass);
    EventLog events;
    EXPECT_FALSE(YaravoSdkKelm::Initialize("{}"));
    EXPECT_EQ(events.names(), (std::vector<std::string>{"OnInitResult"}));
    EXPECT_FALSE(YaravoSdkKelm::hasBridge());
}

TEST_F(BridgeFacadeTest, HandlersAreCalledPerRegistrationAndAThrowingOneDoesNotStopTheRest) {
    LogRecorder logs;
    // The counter is static because the handler below is a plain function pointer, and a lambda
    // can become one only if it captures nothing. It is set to 0 at the start since a static keeps
    // its value when the test is repeated in one process.
    static int calls;
    calls = 0;
    auto counting = +[](const std::string&, const std::string&) { ++calls; };
    std::vector<std::string> seenBySecond;
    int seenByLate = 0;
    SdkEventHandler thrower(&calls, [](const std::string&, const std::string&) { throw std::runtime_error("handler broke"); });
    SdkEventHandler late(&seenByLate, [&](const std::string&, const std::string&) { ++seenByLate; });
    // Adds a handler in the middle of a dispatch. The running dispatch must keep to the list it
    // began with, so late hears nothing of "A" and hears "B" once.
    SdkEventHandler second(&seenBySecond, [&](const std::string& e, const std::string&) {
        seenBySecond.push_back(e);
        YaravoSdkKelm::OnEvent += late;  // takes effect from the next event
    });
    // The throwing handler goes first, so the handlers after it show that the dispatch carries on.
    YaravoSdkKelm::OnEvent += thrower;
    YaravoSdkKelm::OnEvent += second;
    YaravoSdkKelm::OnEvent += counting;
    YaravoSdkKelm::OnEvent += counting;
    YaravoSdkKelm::Emit("A", "{}");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seenBySecond, (std::vector<std::string>{"A"}));
    EXPECT_EQ(seenByLate, 0);
    EXPECT_EQ(logs.Errors("[YaravoSDK] handler error: handler broke"), 1);

    // Each removal takes away one registration. Counting was added twice, so one stays and "B"
    // brings calls from 2 to 3. Removing second before "B" keeps late from being added again.
    YaravoSdkKelm::OnEvent -= counting;
    YaravoSdkKelm::OnEvent -= thrower;
    YaravoSdkKelm::OnEvent -= second;
    YaravoSdkKelm::Emit("B", "{}");
    EXPECT_EQ(calls, 3) << "one registration was left";
    EXPECT_EQ(seenByLate, 1);
    // The remaining handlers refer to locals of this test and must not stay registered after it
    // returns.
    YaravoSdkKelm::OnEvent -= counting;
    YaravoSdkKelm::OnEvent -= late;
    EXPECT_TRUE(YaravoSdkKelm::OnEvent.Copy()->empty());
}

TEST_F(BridgeFacadeTest, EventsFromAnotherThreadArriveInOrderInTheNextFrame) {
    Initialized();
    EventLog events;
    // All three events are sent and the thread has ended before the check below, so an empty log
    // shows that they are held for the frame and not delivered on the sending thread.
    std::thread([&] {
        for (const char* e : {"BootstrapProgress", "LoginStateChanged", "BootstrapReady"}) SendEvent(e, std::string("{\"e\":\"") + e + "\"}");
    }).join();
    EXPECT_TRUE(events.events().empty());
    Frame();
    EXPECT_EQ(events.names(), (std::vector<std::string>{"BootstrapProgress", "LoginStateChanged", "BootstrapReady"}));
    EXPECT_EQ(events.events()[2].second, R"({"e":"BootstrapReady"})");
}

TEST_F(BridgeFacadeTest, SnapshotRequestsFromAnSdkThreadAreServedOnTheMainThread) {
    RecordingBridge& b = Initialized();
    LogRecorder logs;
    auto provider = std::make_shared<TestProvider>();
    std::thread::id builtOn;
    provider->build = [&] {
        builtOn = std::this_thread::get_id();
        return std::optional<std::string>("{\"coins\":3}");
    };
    YaravoSdkKelm::SetSnapshotProvider(provider);
    // This is the proxy the facade gave to Java; calling it is how the SDK asks for a snapshot.
    JavaRef proxy = b.provider;
    ASSERT_TRUE(proxy);

    // Runs a request on a thread of its own while this thread keeps stepping frames. The request
    // blocks until a frame serves it, so waiting on the future without frames would never end.
    auto call = [&](std::function<engine::java::JavaString()> f) {
        auto fut = std::async(std::launch::async, f);
        while (fut.wait_for(1ms) != std::future_status::ready) Frame();
        return fut.get();
    };
    EXPECT_EQ(call([&] { return proxy->CallString("buildSnapshot"); }), "{\"coins\":3}");
    EXPECT_EQ(builtOn, std::this_thread::get_id());

    // The exception is caught and logged where the frame runs the build, and the waiting thread
    // gets the preset "{}". The next case returns null without throwing, and that null must not be
    // replaced by the preset.
    provider->build = [] () -> std::optional<std::string> { throw std::runtime_error("half-loaded save"); };
    EXPECT_EQ(call([&] { return proxy->CallString("buildSnapshot"); }), "{}") << "a failed build keeps its preset";
    EXPECT_EQ(logs.Errors("[YaravoSDK] dispatch error: half-loaded save"), 1);

    provider->build = [] { return std::optional<std::string>(); };
    EXPECT_EQ(call([&] { return proxy->CallString("buildSnapshot"); }), std::nullopt) << "a provider's null is passed on";

    std::optional<std::string> applied;
    // Set only after the proxy call has come back. If applySnapshot returned before the frame ran
    // apply, the handler would find it true.
    std::atomic<bool> applyReturned{false};
    provider->apply = [&](const std::optional<std::string>& d) {
        EXPECT_FALSE(applyReturned.load()) << "the SDK thread must still be waiting";
        applied = d;
    };
    call([&] {
        proxy->Call("applySnapshot", {JavaValue("{\"merged\":true}")});
        applyReturned = true;
        return engine::java::JavaString();
    });
    EXPECT_EQ(applied, "{\"merged\":true}");

    provider->apply = [](const auto&) { throw std::runtime_error("apply broke"); };
    EXPECT_NO_THROW(call([&] {
        proxy->Call("applySnapshot", {JavaValue("{}")});
        return engine::java::JavaString();
    })) << "off the main thread a failed apply returns normally";
}

// No frame is stepped here, since a queued request would make the main thread wait for itself.
// With no dispatch in between, the provider's own exception type reaches the caller, unlike the
// preset an SDK thread gets.
TEST_F(BridgeFacadeTest, SnapshotRequestOnTheMainThreadRunsInlineAndThrowsBack) {
    RecordingBridge& b = Initialized();
    auto provider = std::make_shared<TestProvider>();
    YaravoSdkKelm::SetSnapshotProvider(provider);
    EXPECT_EQ(b.provider->CallString("buildSnapshot"), "{\"v\":1}");
    provider->build = [] () -> std::optional<std::string> { throw std::runtime_error("no"); };
    EXPECT_THROW(b.provider->CallString("buildSnapshot"), std::runtime_error);
}

}  // namespace
}  // namespace YaravoSDK
