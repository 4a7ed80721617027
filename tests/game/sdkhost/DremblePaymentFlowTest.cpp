// The payment flow's states against every SDK outcome, and the busy overlay it shows: what it is
// made of, where it sorts, and that nothing under it can be pressed.
#include "game/sdkhost/DremblePaymentFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/scenes/SceneUi.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/sdkhost/DrembleSdkEventRouter.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/shell/FloatingTextManager.h"
#include "game/shell/ShellUiTest.h"
#include "sdk/SdkEvents.h"

namespace Quorvel {
namespace {

using Overlay = DremblePaymentOverlay;
using Intent = MembershipPassPurchaseIntent;
using YaravoSDK::SdkEvents;
using V = std::vector<std::string>;

// The members are public because the table's lambdas reach them through a DremblePaymentFlowTest
// reference. TEST_F bodies belong to a derived class, which may not use protected members through
// a reference to the base.
class DremblePaymentFlowTest : public testing::ShellUiTest {
public:
    DremblePaymentFlowTest() {
        Step();  // the scene has loaded: what comes next belongs to it
        screen = &world->CreateObject("Screen");
        SceneUi::MakeCanvas(*screen, 0);
        flow = &Place<DremblePaymentFlow>("Host");
        // The flow hears of SDK outcomes through this router, and Sdk() feeds the same one, so the
        // tests cover the payload parsing as well.
        flow->Attach(&router);
    }
    // The texts of the toasts on screen, oldest first.
    V Toasts() {
        V out;
        // Without a manager the list is empty, which is how a row that shows no toast is expected
        // to end.
        if (FloatingTextManager* m = FloatingTextManager::Instance())
            for (engine::Label* l : m->gameObject().GetComponentsInChildren<engine::Label>()) out.push_back(l->text);
        return out;
    }
    void Sdk(const char* event, const std::string& payload) { router.HandleEvent(event, payload); }
    std::string Message() { return Overlay::IsVisible() ? Overlay::Instance()->message() : "<none>"; }
    // idle, active or done
    std::string State() {
        // Active is tested first, then done; idle is what remains when no payment runs and no
        // outcome has been shown.
        return flow->IsPaymentActive() ? "active" : flow->completionShown() ? "done" : "idle";
    }

    DrembleSdkEventRouter router;
    engine::GameObject* screen = nullptr;
    DremblePaymentFlow* flow = nullptr;
};

// An outcome counts only while a payment is active; in idle or done it changes nothing and shows
// no toast. From done, a new begin leads back to active but a pending event does not.
TEST_F(DremblePaymentFlowTest, EveryOutcomeInEveryState) {
    struct Row {
        const char* what;
        const char* from;  // idle, active or done: reached before the input
        std::function<void(DremblePaymentFlowTest&)> input;
        const char* to;
        bool overlay;
        V toasts;
        // True for a cancel or a failed start, where no order will follow. A finished purchase
        // keeps the intent even when delivery comes later, because the delivery still needs it to
        // recognise the pass.
        bool intentCleared;
    };
    auto begin = [](DremblePaymentFlowTest& t) { EXPECT_TRUE(t.flow->BeginFlow()); };
    auto pending = [](DremblePaymentFlowTest& t) { t.Sdk(SdkEvents::PurchasePending, R"({"productId":"p"})"); };
    auto canceled = [](DremblePaymentFlowTest& t) { t.Sdk(SdkEvents::PurchaseCanceled, R"({"productId":"p"})"); };
    // Keeps only the pointer to the payload, which is fine for the string literals passed here
    // because they live as long as the program.
    auto failed = [](const char* payload) {
        return [payload](DremblePaymentFlowTest& t) { t.Sdk(SdkEvents::PurchaseStartFailed, payload); };
    };
    auto finished = [](bool handled) {
        return [handled](DremblePaymentFlowTest& t) {
            t.Sdk(SdkEvents::PurchaseFinished, std::string(R"({"transactionKey":"k","localHandled":)") +
                                                   (handled ? "true" : "false") + "}");
        };
    };
    // Ending is not an outcome: an active flow returns to idle without a toast, and one already
    // done stays done.
    auto end = [](DremblePaymentFlowTest& t) { t.flow->EndFlow(); };
    // The two notice rows show that the SDK's text is matched regardless of case and in either the
    // message or the error code, and leaves the payment running. For other failures the toast is
    // the SDK's message, such as "Card declined", or a default sentence when the message is empty.
    const std::vector<Row> rows = {
        {"begin when idle", "idle", begin, "active", true, {}, false},
        {"begin when done", "done", begin, "active", true, {}, false},
        {"pending when idle", "idle", pending, "active", true, {}, false},
        {"pending when active", "active", pending, "active", true, {}, false},
        {"pending after an outcome", "done", pending, "done", false, {}, false},
        {"canceled", "active", canceled, "done", false, {"Payment canceled"}, true},
        {"the SDK's own notice", "active", failed(R"({"errorCode":"X","message":"ProductEId is required"})"), "active",
         true, {}, false},
        {"the notice as the code", "active", failed(R"({"errorCode":"producteid is required","message":""})"), "active",
         true, {}, false},
        {"start failed with a message", "active", failed(R"({"errorCode":"E","message":"Card declined"})"), "done", false,
         {"Card declined"}, true},
        {"start failed without one", "active", failed(R"({"errorCode":"E","message":""})"), "done", false,
         {"Unable to start payment. Please try again"}, true},
        {"finished and delivered", "active", finished(true), "done", false, {"Purchase complete. Rewards delivered"},
         false},
        {"finished, delivery later", "active", finished(false), "done", false,
         {"Payment result saved. Rewards will be delivered automatically"}, false},
        {"canceled when idle", "idle", canceled, "idle", false, {}, false},
        {"failed when done", "done", failed(R"({"errorCode":"E","message":"late"})"), "done", false, {}, false},
        {"finished when idle", "idle", finished(true), "idle", false, {}, false},
        {"end when active", "active", end, "idle", false, {}, false},
        {"end when done", "done", end, "done", false, {}, false},
        {"end when idle", "idle", end, "idle", false, {}, false},
    };
    for (const Row& row : rows) {
        // A fresh flow, brought to the row's state by real inputs.
        flow->gameObject().Destroy();
        Step();
        // The singleton is cleared along with its objects, since Toasts() goes through Instance()
        // and could otherwise pick up the previous row's manager.
        FloatingTextManager::ClearSignleton();
        for (auto* m : world->FindObjectsOfType<FloatingTextManager>()) m->gameObject().Destroy();
        Step();
        flow = &Place<DremblePaymentFlow>("Host");
        flow->Attach(&router);
        // Done is reached through a begin and then a cancel, because a cancel while idle is
        // ignored and would leave the flow idle.
        if (std::string(row.from) != "idle") flow->BeginFlow();
        if (std::string(row.from) == "done") canceled(*this);
        ASSERT_EQ(State(), row.from) << row.what;
        // Reaching done has itself shown "Payment canceled" and cleared the intent. The toasts are
        // therefore removed again and the intent set only now, so that what is checked below comes
        // from the row's input alone.
        FloatingTextManager::ClearSignleton();
        for (auto* m : world->FindObjectsOfType<FloatingTextManager>()) m->gameObject().Destroy();
        Step();
        Intent::Set(MembershipPassKind::Golden);

        row.input(*this);
        Step();
        EXPECT_EQ(State(), row.to) << row.what;
        EXPECT_EQ(Overlay::IsVisible(), row.overlay) << row.what;
        EXPECT_EQ(Toasts(), row.toasts) << row.what;
        // Compares two truths: the intent reads None exactly when the row says it was cleared, and
        // is still Golden otherwise.
        EXPECT_EQ(Intent::Peek() == MembershipPassKind::None, row.intentCleared) << row.what;
    }
}

TEST_F(DremblePaymentFlowTest, OneFlowAtATimeKeepsItsMessage) {
    ASSERT_TRUE(flow->BeginFlow("Redeeming, please wait..."));
    // The refused begin carries the default text, so the message check below would notice if it
    // had overwritten the first one.
    EXPECT_FALSE(flow->BeginFlow());
    EXPECT_EQ(Message(), "Redeeming, please wait...") << "the second begin changes nothing";
    testing::LogRecorder logs;
    Sdk(SdkEvents::PurchaseStartFailed, R"({"errorCode":"X","message":"ProductEId is required"})");
    EXPECT_EQ(logs.Warnings("[DremblePayment] 忽略 SDK 内部错误提示: ProductEId is required"), 1);
    EXPECT_TRUE(Overlay::IsVisible());
    // The ignored notice left the flow active, so this event still counts as its outcome and hides
    // the overlay.
    Sdk(SdkEvents::PurchaseFinished, R"({"transactionKey":"k","localHandled":true})");
    Sdk(SdkEvents::PurchasePending, R"({"productId":"p"})");
    EXPECT_FALSE(Overlay::IsVisible()) << "a pending event after the outcome does not bring the overlay back";
}

TEST_F(DremblePaymentFlowTest, TheOverlayIsOneBlockingLayerOverTheDialogs) {
    // The button is first pressed with no overlay, so that the later missing press can be put down
    // to the blocker and not to a button that does not work.
    bool pressed = false;
    engine::Button& under = SceneUi::AddButton(*screen, "Under", "Under", "button_green", {400, 200}, {0, 0});
    under.onClick.Connect(&under, [&] { pressed = true; });
    Tap(under.gameObject());
    ASSERT_TRUE(pressed) << "the button works without the overlay";

    Overlay::Show("");
    Overlay::Show();
    EXPECT_EQ(world->FindObjectsOfType<Overlay>().size(), 1u) << "showing again only sets the message";
    EXPECT_EQ(Message(), Overlay::DefaultMessage);
    engine::GameObject& root = Overlay::Instance()->gameObject();
    EXPECT_EQ(root.parent(), screen) << "under the scene's canvas, so it goes with the scene";
    engine::Canvas* canvas = root.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->layerSortingOrder(), 1000);
    V names;
    for (size_t i = 0; i < root.childCount(); ++i) names.push_back(root.child(i)->name());
    // The order matters as well as the names: later children draw over earlier ones, so the panel
    // must come last to stay readable above the dimmer.
    EXPECT_EQ(names, (V{"Blocker", "Dimmer", "Panel"}));
    EXPECT_TRUE(root.FindChild("Blocker")->GetComponent<engine::Image>()->raycastTarget);
    // Only the blocker needs to catch presses; the dimmer is there for its look.
    EXPECT_FALSE(root.FindChild("Dimmer")->GetComponent<engine::Image>()->raycastTarget);
    ASSERT_NE(root.FindChild("Panel/Message"), nullptr);

    pressed = false;
    Tap(under.gameObject());
    EXPECT_FALSE(pressed) << "the blocker swallows the press";

    // The scene switch's cover sorts at 1000 as well; while a switch runs it sits in the
    // persistent holder, which draws after the scene, so the cover stays on top.
    engine::GameObject& cover = world->CreateObject("Cover");
    SceneUi::MakeCanvas(cover, SceneUi::kCoverSortingOrder);
    world->scenes().DontDestroyOnLoad(cover);
    auto layers = engine::Canvas::LayersInDrawOrder();
    // Gives a canvas's position in the draw list. A smaller index is drawn earlier and so lies
    // underneath.
    auto at = [&](engine::GameObject& go) {
        return std::find(layers.begin(), layers.end(), go.GetComponent<engine::Canvas>()) - layers.begin();
    };
    EXPECT_LT(at(root), at(cover));

    Overlay::Hide();
    // Hiding twice must do no harm, since more than one path may end a payment.
    Overlay::Hide();
    Step();
    EXPECT_FALSE(Overlay::IsVisible());
    pressed = false;
    // The cover lies above the scene too, so it is switched off to leave the overlay as the only
    // thing that could still stop the tap.
    cover.SetActive(false);
    Tap(under.gameObject());
    EXPECT_TRUE(pressed) << "hidden, it blocks nothing";

}

}  // namespace
}  // namespace Quorvel
