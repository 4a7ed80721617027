/*
 * Plays the registered scenes from start-up to home, into a match and back, driving them only by
 * stepped frames and queued input wherever a player could. Tests usually run BootToHome, then
 * PlayToMatch, and wait with StepUntil for a state instead of counting frames. SettledIn is the
 * condition to wait for after a switch, and ExpectSettledIn then checks in detail what the switch
 * left behind. The tests also look at both sides of the wallet: the live ResourceManager and,
 * through StoredAmount, the saved record.
 */
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/SnapScroller.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardRandom.h"
#include "game/board/CellInfo.h"
#include "game/board/Item.h"
#include "game/board/ItemGrid.h"
#include "game/match/GameMatch.h"
#include "game/match/tutorial/MatchTutorial.h"
#include "game/home/GameManager.h"
#include "game/home/HomePlayButton.h"
#include "game/home/TopBar.h"
#include "game/shell/GameLoaderTransition.h"
#include "game/shell/GameSceneLoader.h"
#include "game/shell/GameSceneLoaderTransition.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/HomeControllerHooks.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneSwitchFixture.h"
#include "game/shell/SoundManager.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/StartupGate.h"
#include "game/scenes/StartupErrorScene.h"
#include "game/shell/ErrorWindow.h"
#include "game/shell/SaveProblemNotice.h"
#include "engine/platform/AppServices.h"
#include "game/shell/Window.h"
#include "game/shell/WindowManager.h"
#include "tests/game/sdkhost/StandinSdk.h"

namespace Quorvel {
namespace {

// The game's own scenes over an in-memory save, stepped at 60 frames a second, with the player's
// taps sent as pointer events.
class GameScenesTest : public testing::ShellTest {
protected:
    // The accessor, hook, input and screen settings are static and outlast a single test, so they
    // are put back before the scenes are registered and can read them.
    GameScenesTest() {
        StartupGate::SetAccessor(nullptr);
        HomeControllerHooks::RefershArena = nullptr;
        engine::Input::Reset();
        engine::Screen::Reset();
        // The same boards every run, as a replayed script meets them.
        BoardRandom::SetClockSeedSource([] { return 7u; });
        BoardRandom::Seed(7);
        RegisterGameScenes(*world);
    }
    // Takes out what the constructor installed, so a later test in the same process does not
    // inherit the fixed seed or queued input.
    ~GameScenesTest() override {
        BoardRandom::SetClockSeedSource(nullptr);
        engine::Input::Reset();
        StartupGate::SetAccessor(nullptr);
    }

    // The start-up scene waits for the SDK: the stand-in runs its steps before each frame.
    void Frame() {
        sdk.Pump(*world);
        world->Step(1.0 / 60);
    }
    testing::StandinSdk sdk;
    // Tests pred before each frame and once more after the last, so a state reached by the final
    // frame still counts, and no frame runs if pred holds already. The default 1200 frames at 1/60
    // s are 20 seconds of game time.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    std::vector<std::string> Loaded() { return testing::LoadedScenes(*world); }
    std::string Active() { return testing::ActiveScene(*world); }
    bool IsLoaded(const std::string& name) { return world->scenes().GetSceneByName(name) != nullptr; }
    template <class T>
    int Count() {
        return static_cast<int>(world->FindObjectsOfType<T>(true).size());
    }

    // Only `scene` is loaded, no switch is running and no cover is left over.
    bool SettledIn(const std::string& scene) {
        if (Loaded() != std::vector<std::string>{scene}) return false;
        if (Count<GameLoaderTransition>() + Count<GameSceneLoaderTransition>() > 0) return false;
        if (testing::CountObjects(*world, SceneLoader::kObjectName) > 0) return false;
        // A scene with no loader at all passes this loop; it is ExpectSettledIn that insists on
        // exactly one.
        for (GameSceneLoader* l : world->FindObjectsOfType<GameSceneLoader>(true))
            if (l->isSwitching()) return false;
        return true;
    }
    // What a finished switch must leave: the scene alone and active, its own idle loader with a
    // hidden cover, and nothing else that switches.
    void ExpectSettledIn(const std::string& scene) {
        EXPECT_EQ(Loaded(), std::vector<std::string>{scene});
        EXPECT_EQ(Active(), scene);
        EXPECT_EQ(testing::CountObjects(*world, SceneLoader::kObjectName), 0);
        EXPECT_EQ(Count<GameLoaderTransition>() + Count<GameSceneLoaderTransition>(), 0);
        auto loaders = world->FindObjectsOfType<GameSceneLoader>(true);
        // ASSERT leaves only this helper, not the calling test. It keeps loaders[0] below from
        // reading an empty list.
        ASSERT_EQ(loaders.size(), 1u) << "exactly the scene's own loader";
        EXPECT_EQ(loaders[0]->currentSceneName, scene);
        EXPECT_FALSE(loaders[0]->isSwitching());
        EXPECT_FALSE(loaders[0]->canvas->gameObject().activeSelf()) << "its cover is hidden";
        EXPECT_EQ(Count<ResourceManager>(), 1);
        EXPECT_EQ(Count<HeartProducer>(), 1);
    }

    // A tap in the middle of the named control.
    void Tap(const std::string& name) {
        // A missing control is a fatal failure for this helper alone; the calling test carries on
        // after it.
        engine::GameObject* go = world->Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* rt = go->GetComponent<engine::RectTransform>();
        // The layout is brought up to date first, since the bounds read next would otherwise be
        // those of an earlier layout.
        if (engine::Canvas* root = rt->rootCanvas()) root->UpdateLayout();
        engine::Rect r = rt->ScreenBounds();
        engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release go into separate frames, so the game sees the button held for one step
        // as with a real tap. Each Tap therefore moves the world on by two frames.
        engine::Input::QueuePointerDown(centre);
        Frame();
        engine::Input::QueuePointerUp(centre);
        Frame();
    }

    void StartGame() { world->scenes().LoadScene(FirstSceneName()); }
    void BootToHome() {
        StartGame();
        ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }));
    }
    // Play offers the level in the start dialog; its Start enters the match.
    void PlayToMatch() {
        Tap("Play");
        ASSERT_TRUE(StepUntil([&] { return DialogReady("StartMatchWindow"); }));
        Tap("StartButton");
        // Settled means the scene switch is over, not that play has begun: tests that need the
        // board also wait for isStarted().
        ASSERT_TRUE(StepUntil([&] { return SettledIn("MatchScene"); }));
    }
    // The dialog is open and past its pop-in, so a tap reaches its buttons.
    bool DialogReady(const std::string& name) {
        // False while there is no manager or no such window, so it can be polled during a scene
        // switch. The age test is strict: a window created in frame 100 is ready from frame 131,
        // about half a second later.
        WindowManager* windows = WindowManager::Instance();
        Window* w = windows ? windows->GetWindow(name) : nullptr;
        return w && w->hasStarted() && !w->isClosing() && world->time().frameCount() - w->createdFrameIndex > 30;
    }
    // The amount of the wallet record as saved in the store.
    int StoredAmount(ResourceType type) {
        // Reads the store rather than the live wallet, so only what has been written counts. The
        // record is JSON text held as a string inside the prefs, hence the second parse. A missing
        // entry, key or field, or a record that does not parse, gives -1, which no check here
        // mistakes for an amount of 0 or more.
        const auto& prefs = PlayerPrefsHelper::LoadPrefsWithCompressedStringTemporarily(
            engine::PreferenceStore::Current().GetString(PlayerPrefsHelper::kEntryKey));
        if (!prefs || !prefs->contains(Game_Config::SaveResourceKey)) return -1;
        auto record = engine::codec::ParseJson((*prefs)[Game_Config::SaveResourceKey].get<std::string>());
        if (!record) return -1;
        return engine::codec::ReadInt32(*record, ResourceTypeName(type)).value_or(-1);
    }
    // Taps a piece of the level's first goal that has a neighbour of its kind, as a player would,
    // and waits for the board to settle. False when there is none.
    // While level 1's tutorial runs, the pair it lights is the group tapped, and its goal step
    // is tapped away after it.
    bool TapAGoalGroup() {
        GameMatch* match = GameMatch::Instance();
        ItemGrid* grid = match ? match->itemGrid.get() : nullptr;
        if (!grid || grid->goals.empty()) return false;
        const ItemType goal = grid->goals.front().itemType;
        // The scan below also asks for cells past the edges, such as (-1, 0) beside column 0. A
        // null cell and a cell without an item both read as None, so they do not match a real goal
        // type.
        auto typeAt = [&](int x, int y) {
            const CellInfo* c = grid->GetCell(x, y);
            const Item* i = c ? c->content() : nullptr;
            return i ? i->itemType : ItemType::None;
        };
        auto tapCell = [&](int x, int y) {
            // A cell's coordinates are its position in the grid's local space, so cell (2, 3) is
            // the local point (2, 3, 0). It goes through the grid's transform and the match camera
            // to reach the screen position a finger would touch.
            const engine::Vec3 at = grid->transform().TransformPoint({static_cast<float>(x), static_cast<float>(y), 0});
            const engine::Vec2 screen = match->camera->WorldToScreenPoint(at);
            engine::Input::QueuePointerDown(screen);
            Frame();
            engine::Input::QueuePointerUp(screen);
            Frame();
            // An ended match counts as settled whatever the board is doing. Otherwise processing,
            // locks and tweens must all be over, because a tap made earlier could meet pieces that
            // are still moving.
            const bool settled = StepUntil([&] {
                return match->isEnded() ||
                       (!grid->processingItems && grid->IsBoardUnlocked() && world->tweens().activeCount() == 0);
            });
            // Clears tutorial steps that the move has brought up, so that the next tap reaches the
            // board. The result was taken before this and is not changed by it.
            FinishTutorialScreenSteps();
            return settled;
        };
        // The tutorial comes before the goal scan, as it decides which cells may be tapped. Any
        // other kind of step, or one without items, falls through to the scan.
        if (const TutorialInfo::TutorialStep* step = TutorialStep();
            step && step->type == TutorialInfo::TutorialType::ClickOnItems && step->items && !step->items->empty())
            return tapCell(step->items->front().x, step->items->front().y);
        // Goes column by column from (0, 0) and takes the first goal piece with a match on one of
        // its four sides. With a fixed board seed the same cell is picked every run.
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y) {
                if (typeAt(x, y) != goal) continue;
                if (typeAt(x + 1, y) != goal && typeAt(x, y + 1) != goal && typeAt(x - 1, y) != goal &&
                    typeAt(x, y - 1) != goal)
                    continue;
                return tapCell(x, y);
            }
        return false;
    }
    // Gives null when there is no tutorial or it is no longer active. The pointer leads into the
    // tutorial's own data, so callers fetch it afresh after each tap instead of keeping it.
    static const TutorialInfo::TutorialStep* TutorialStep() {
        const MatchTutorial* tutorial = MatchTutorial::Instance();
        return tutorial && tutorial->IsTutorialActive() ? tutorial->CurrentStep() : nullptr;
    }
    // Taps the screen through the tutorial's steps that ask for a tap anywhere.
    void FinishTutorialScreenSteps() {
        // Ten passes are a bound, so a tutorial that does not advance cannot hang the test. A step
        // that wants anything but a screen tap ends the loop and is left for the caller.
        for (int i = 0; i < 10; ++i) {
            const TutorialInfo::TutorialStep* step = TutorialStep();
            if (!step || (step->type != TutorialInfo::TutorialType::ShowGoal &&
                          step->type != TutorialInfo::TutorialType::ClickOnScreen))
                return;
            // The step can be current before its click area is up, and a tap sent then would not
            // reach it.
            StepUntil([&] { return MatchTutorial::Instance()->screenClickHandler->activeInHierarchy(); });
            Tap("ScreenClick");
        }
    }
};

TEST_F(GameScenesTest, StartUpGoesFromTheFirstSceneThroughTheSplashToHome) {
    StartGame();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Loader"});
    ASSERT_TRUE(StepUntil([&] { return IsLoaded("SplashScreen"); }));
    EXPECT_GE(world->time().time(), 0.5) << "the starter waits its delay first";

    // The Ref turns false once the splash is destroyed, which is what ends the loop below.
    engine::Ref<GameLoaderTransition> splash(world->FindObjectOfType<GameLoaderTransition>());
    ASSERT_TRUE(splash);
    // Starting at -1 makes the check for 95 fail if Main is not seen while the splash lives.
    float shown = 0, shownWhenHomeArrived = -1, highestAlpha = 0;
    while (splash && world->time().time() < 20) {
        shown = splash->progressBox->currentValue();
        Frame();
        // The frame just run may have destroyed the splash, so it is tested again before its
        // members are read.
        if (!splash) break;
        highestAlpha = std::max(highestAlpha, splash->canvasGroup->alpha);
        // Takes the bar's value from before this frame, the one the player last saw. If the bar
        // goes from 90 to 100 in the frame that brings Main in, 90 is recorded and the check
        // fails.
        if (shownWhenHomeArrived < 0 && IsLoaded("Main")) shownWhenHomeArrived = shown;
        EXPECT_GE(splash->progressBox->currentValue(), shown) << "the bar moved backwards";
    }
    EXPECT_FLOAT_EQ(highestAlpha, 1) << "the cover faded in";
    EXPECT_GE(shownWhenHomeArrived, 95) << "Main came in before the bar showed 95";
    // Ten frames are enough here because the loop has already waited for the splash to go; a
    // longer wait would hide leftovers that linger.
    ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }, 10));
    ExpectSettledIn("Main");

    // The services of the first scene were made once and outlived it.
    EXPECT_EQ(Count<PlayerPrefsHelper>(), 1);
    EXPECT_EQ(Count<QuorvelGameConfigUpdater>(), 1);
    ASSERT_NE(ResourceManager::Instance(), nullptr);
    EXPECT_EQ(ResourceManager::Instance()->gameObject().name(), "Resource Manager");
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey(PlayerPrefsHelper::kEntryKey)) << "the first-run wallet is saved";
    EXPECT_TRUE(PlayerPrefsHelper::HasKey(Game_Config::SaveResourceKey));

    // The home shows the first-run wallet in its top bar and the level on its play button, with
    // the main page in front and the home's music playing.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->GameStatus(), GameManager::GameStatusEnum::InMainMenu);
    TopBar* top = TopBar::Instance();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->CoinValue && top->HeartValue && top->HeartPorduceTime);
    EXPECT_EQ(top->CoinValue->Value->Label->text, "200");
    EXPECT_EQ(top->HeartValue->Value->Label->text, "5");
    EXPECT_EQ(top->HeartPorduceTime->text, "Maximum");
    auto* play = world->FindObjectOfType<HomePlayButton>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->button->label->text, "Level 1");
    EXPECT_EQ(SoundManager::Instance()->audioService()->currentMusicName(), GameManager::kMusicName);
}

TEST_F(GameScenesTest, TheResultsPageLeadsBackToTheMainPageByItsButtonOrTheBackKey) {
    BootToHome();
    auto* pages = world->FindObjectOfType<engine::SnapScroller>();
    ASSERT_NE(pages, nullptr);
    // Each round ends on the main page, which is where the next one has to start.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "its button");
        Tap("EventsTab");
        ASSERT_TRUE(StepUntil([&] { return pages->currentScreen() == 0; }, 120));
        // The condition is never true, so this simply runs 30 frames, half a second, to let the
        // page come to rest. The false result is expected and dropped.
        StepUntil([] { return false; }, 30);
        if (byBackKey) {
            engine::Input::QueueBack();
            Frame();
        } else {
            Tap("ResultClose");
        }
        ASSERT_TRUE(StepUntil([&] { return pages->currentScreen() == GameManager::kMainMenuScreen; }, 120));
        EXPECT_EQ(GameManager::Instance()->GameStatus(), GameManager::GameStatusEnum::InMainMenu);
        EXPECT_FALSE(WindowManager::Instance()->isAnyWindowShown()) << "no question to quit";
    }
}

TEST_F(GameScenesTest, PlayStartsTheWalletsLevelAndSpendsAHeart) {
    BootToHome();
    // Kept as a plain pointer so that its identity can be compared after the switch.
    ResourceManager* wallet = ResourceManager::Instance();
    PlayToMatch();
    ExpectSettledIn("MatchScene");
    EXPECT_EQ(ResourceManager::Instance(), wallet) << "the wallet lives across the switch";

    GameMatch* match = GameMatch::Instance();
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(StepUntil([&] { return match->isStarted(); }));
    EXPECT_EQ(match->itemGrid->gridWidth, 5) << "level 1 is on the board";
    EXPECT_EQ(match->Moves(), 20);
    EXPECT_EQ(match->currentToolType, GameMatch::ToolType::BlockPicker);
    // The first-run wallet holds 5 hearts and the match takes one, leaving 4.
    EXPECT_EQ(wallet->GetResourceValue(ResourceType::Heart), 4);
    EXPECT_EQ(StoredAmount(ResourceType::Heart), 4) << "the spent heart is saved at once";

    // The mouse plays: a tap on a pair of the goal's colour is a move.
    ASSERT_TRUE(TapAGoalGroup());
    // Exactly one of the 20 moves is gone, so the taps that close tutorial steps must not be
    // charged as moves.
    EXPECT_EQ(match->Moves(), 19);
    EXPECT_GT(match->Score(), 0);
}

TEST_F(GameScenesTest, QuittingGoesHomeThroughTryAgainWithTheHeartSpent) {
    BootToHome();
    PlayToMatch();
    // Level 1's tutorial holds the back key until it is done.
    ASSERT_TRUE(StepUntil([&] { return GameMatch::Instance()->isStarted(); }));
    engine::Input::QueueBack();
    Frame();
    EXPECT_EQ(WindowManager::Instance()->GetWindow("QuitMatchQuestionWindow"), nullptr);
    ASSERT_TRUE(TapAGoalGroup());
    // The tap above also finished the tutorial's screen steps. The back key is tried again only
    // once no step is left, otherwise it would be held as before.
    ASSERT_EQ(TutorialStep(), nullptr);
    engine::Input::QueueBack();
    Frame();
    ASSERT_TRUE(StepUntil([&] { return DialogReady("QuitMatchQuestionWindow"); }));
    Tap("QuitButton");
    ASSERT_TRUE(StepUntil([&] { return DialogReady("MatchTryAgainWindow"); }));
    EXPECT_TRUE(GameMatch::Instance()->isEnded());
    Tap("HomeButton");
    ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }));
    ExpectSettledIn("Main");
    EXPECT_EQ(GameMatch::Instance(), nullptr) << "no match runs at home";
    // Quitting gives nothing back: of 5 hearts, the one spent on entry stays spent, both in the
    // live wallet and in the store.
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(ResourceType::Heart), 4);
    EXPECT_EQ(StoredAmount(ResourceType::Heart), 4);
}

TEST_F(GameScenesTest, TryAgainGoesThroughTheMatchLoaderIntoAFreshMatch) {
    BootToHome();
    PlayToMatch();
    // Held as a Ref so that its destruction can be seen later; a plain pointer would dangle.
    engine::Ref<GameSceneLoader> oldLoader(world->FindObjectOfType<GameSceneLoader>(true));
    ASSERT_TRUE(oldLoader);
    // The serial is compared instead of the address, since a new match may be allocated where the
    // old one was.
    const uint64_t firstMatch = GameMatch::Instance()->matchSerial();
    GameMatch::Instance()->QuitMatch();
    ASSERT_TRUE(StepUntil([&] { return DialogReady("MatchTryAgainWindow"); }));

    Tap("StartButton");
    // The old match already satisfies SettledIn("MatchScene"), so waiting for that alone would
    // succeed before the switch began. MatchLoader is loaded only in passing, so the sighting is
    // remembered and the settled state counts only after it.
    bool visitedMatchLoader = false;
    ASSERT_TRUE(StepUntil([&] {
        visitedMatchLoader = visitedMatchLoader || IsLoaded("MatchLoader");
        return visitedMatchLoader && SettledIn("MatchScene");
    }));
    ExpectSettledIn("MatchScene");
    EXPECT_FALSE(oldLoader) << "the old match's loader went with the old match";
    ASSERT_NE(GameMatch::Instance(), nullptr);
    EXPECT_NE(GameMatch::Instance()->matchSerial(), firstMatch);
    EXPECT_FALSE(GameMatch::Instance()->isEnded());
    // Two matches were entered and none won: 5 - 1 - 1 = 3.
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(ResourceType::Heart), 3) << "each match takes its heart";
}

TEST_F(GameScenesTest, WinningGoesHomeThroughTheVictory) {
    BootToHome();
    PlayToMatch();
    GameMatch* match = GameMatch::Instance();
    ASSERT_TRUE(StepUntil([&] { return match->isStarted(); }));
    // The bound equals the level's 20 moves, and the loop stops early as soon as the match ends.
    for (int move = 0; move < 20 && !match->isEnded(); ++move) ASSERT_TRUE(TapAGoalGroup()) << "move " << move;
    ASSERT_TRUE(match->isEnded());
    ASSERT_TRUE(StepUntil([&] { return DialogReady("MatchVictoryWindow"); }));
    EXPECT_GT(GameMatch::lastMatchResult.point, 0);
    EXPECT_FALSE(DialogReady("MatchTryAgainWindow"));

    // Read before going home, and raised to 0 if negative so that it compares with the stored
    // amount, where a missing record reads as -1 and is raised likewise.
    const int stars = std::max(0, GameMatch::lastMatchResult.starCount);
    Tap("HomeButton");
    ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }));
    ExpectSettledIn("Main");
    // The victory gave the heart back, the stars won and the next level, and they are saved.
    EXPECT_EQ(ResourceManager::Instance()->GetResourceValue(ResourceType::Heart), 5);
    EXPECT_EQ(StoredAmount(ResourceType::Heart), 5);
    EXPECT_EQ(StoredAmount(ResourceType::CurrentLevel), 2);
    EXPECT_EQ(std::max(0, StoredAmount(ResourceType::Star)), stars) << "a wallet without stars stores none";
}

TEST_F(GameScenesTest, DoubleTapsOnPlayAndStartSwitchOnce) {
    BootToHome();
    // Counts loads as they happen, because two loads of the same scene could still end in one
    // settled scene.
    int matchLoads = 0;
    engine::Connection counting = world->scenes().sceneLoaded.Connect([&](engine::Scene* s) {
        if (s->name() == "MatchScene") ++matchLoads;
    });
    Tap("Play");
    Tap("Play");
    ASSERT_TRUE(StepUntil([&] { return DialogReady("StartMatchWindow"); }));
    EXPECT_EQ(WindowManager::Instance()->GetWindows("StartMatchWindow").size(), 1u) << "the dialog covers Play";
    // PlayToMatch is not used here, as it taps each button once. The second tap follows two frames
    // after the first, while the switch is still under way.
    Tap("StartButton");
    Tap("StartButton");
    ASSERT_TRUE(StepUntil([&] { return SettledIn("MatchScene"); }));
    EXPECT_EQ(matchLoads, 1);
    ExpectSettledIn("MatchScene");
}

TEST_F(GameScenesTest, ARestartThroughTheSplashLeavesOneOfEverything) {
    BootToHome();
    PlayToMatch();
    GameMatch::Instance()->QuitMatch();
    ASSERT_TRUE(StepUntil([&] { return DialogReady("MatchTryAgainWindow"); }));
    Tap("HomeButton");
    ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }));

    ASSERT_NE(GameManager::Instance(), nullptr);
    // A value other than -1 is planted in this static field, so the check after RestartGame can
    // tell a reset from a field that was never touched. No frame runs in between, so the reset
    // must happen within the call.
    HomePlayButton::lastCrown = 3;
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(HomePlayButton::lastCrown, -1) << "the play button starts afresh";
    ASSERT_TRUE(StepUntil([&] { return SettledIn("Main"); }));
    ExpectSettledIn("Main");
    EXPECT_EQ(Count<PlayerPrefsHelper>(), 1);
    EXPECT_EQ(Count<ResourceManager>(), 1);
    EXPECT_EQ(Count<HeartProducer>(), 1);
    EXPECT_EQ(Count<GameManager>(), 1);
}

TEST_F(GameScenesTest, AnUnreadableSaveIsToldAtHomeAndTheGameGoesOn) {
    // Written straight to the store before the first scene loads, so start-up meets it as the
    // existing save.
    store->SetString(PlayerPrefsHelper::kEntryKey, "damaged: not the saved form");
    BootToHome();
    WindowManager* dialogs = WindowManager::Instance();
    ASSERT_NE(dialogs, nullptr);
    // The box must come up within ten frames of settling at home, without any action by the
    // player.
    ASSERT_TRUE(StepUntil([&] { return dialogs->IsErrorBoxShown(); }, 10));
    auto* box = dynamic_cast<ErrorWindow*>(dialogs->GetWindow(WindowManager::kErrorWindowName)->Content.get());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->DescLabel->text.find("could not be read"), std::string::npos);
    EXPECT_EQ(testing::CountObjects(*world, "SaveProblemNotice"), 0) << "the notice is done";
    // The first-run wallet was saved, and the unreadable text kept beside it.
    EXPECT_EQ(store->ReopenFlushed()->GetString(PlayerPrefsHelper::kUnreadableCopyKey), "damaged: not the saved form");

    Tap("OkButton");
    // The box has to be gone before PlayToMatch, whose first tap must land on Play. Reaching the
    // match then shows that the new wallet works.
    ASSERT_TRUE(StepUntil([&] { return !dialogs->IsErrorBoxShown(); }, 120));
    PlayToMatch();
}

TEST_F(GameScenesTest, TheStartupErrorSceneShowsItsReasonAndQuits) {
    int quits = 0;
    engine::AppServices::SetQuitHandler([&] { ++quits; });
    // The fixture registers only the game's own scenes, so this one is added here and loaded
    // directly. The normal first scene does not run, which is why no save entry may exist below.
    RegisterStartupErrorScene(*world, "Another copy is running.");
    world->scenes().LoadScene(kStartupErrorSceneName);
    Frame();
    Frame();
    WindowManager* dialogs = WindowManager::Instance();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_TRUE(dialogs->IsErrorBoxShown());
    auto* box = dynamic_cast<ErrorWindow*>(dialogs->GetWindow(WindowManager::kErrorWindowName)->Content.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DescLabel->text, "Another copy is running.");
    EXPECT_FALSE(engine::PreferenceStore::Current().HasKey(PlayerPrefsHelper::kEntryKey)) << "nothing was saved";
    for (int i = 0; i < 60; ++i) Frame();  // the box has opened
    Tap("OkButton");
    // The wait's result is dropped because the count below also fails when no quit arrives, and it
    // fails too if one tap quits twice in the same frame.
    StepUntil([&] { return quits > 0; }, 120);
    EXPECT_EQ(quits, 1);
    // The handler refers to the local quits, which ends with this test, so it is taken out here.
    engine::AppServices::SetQuitHandler(nullptr);
}

}  // namespace
}  // namespace Quorvel
