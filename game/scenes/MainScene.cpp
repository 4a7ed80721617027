/*
 * Assembles the home scene: the controller and its services, the dialogs, three swipeable pages,
 * the page buttons and the top bar. BuildMainScene is the entry point; the local builders each
 * make one part of the screen and hand back the component that later steps link to. Objects are
 * created in dependency order: the controller wakes first, then its loader, canvas, scroller and
 * effect links are filled in as the parts appear. Player input runs the other way, from button
 * clicks and page activations through connected lambdas into the controller, the play button or
 * the page row.
 */
#include "game/scenes/MainScene.h"

#include <tuple>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SnapScroller.h"
#include "game/home/Arena.h"
#include "game/home/ChallengeProducer.h"
#include "game/home/ChestDialogTemplates.h"
#include "game/home/CrownButton.h"
#include "game/home/GameResultPage.h"
#include "game/home/MetaGameWidgets.h"
#include "game/shell/GameSceneLoader.h"
#include "game/home/GameMainMenu.h"
#include "game/home/GameManager.h"
#include "game/home/HomeDialogTemplates.h"
#include "game/home/HomePlayButton.h"
#include "game/home/Page.h"
#include "game/home/PageButtonSkin.h"
#include "game/home/pass/PassDialogTemplates.h"
#include "game/home/PageNavigation.h"
#include "game/home/SafeAreaFitter.h"
#include "game/home/shop/ShopManager.h"
#include "game/home/shop/ShopTemplates.h"
#include "game/home/TopBar.h"
#include "game/home/UiParticles.h"
#include "game/match/dialogs/MatchDialogTemplates.h"
#include "game/home/periphery/PeripheryDialogTemplates.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/EmptyEventTrigger.h"
#include "game/shell/GameButton.h"
#include "game/shell/HeartProducer.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel {

namespace {

// Arenas of twenty levels cycling through the pictures; the last row reaches every random level.
std::string ArenaTable() {
    // Rows are numbered from 1: row 0 covers levels 1 to 20, row 28 covers 561 to 580, and row 29
    // starts at 581 and ends at 100000. Ranges must stay adjacent so that no level falls between
    // two arenas.
    std::string table = "[";
    for (int row = 0; row < 30; ++row) {
        const int start = row * 20 + 1;
        const int end = row == 29 ? 100000 : start + 19;
        // The separator goes before each row except the first, which leaves no trailing comma to
        // make the JSON invalid.
        if (row > 0) table += ",";
        table += "{\"Name\":\"Arena " + std::to_string(row + 1) + "\",\"Arena\":" +
                 std::to_string(row % Arena::kPictureCount + 1) + ",\"StartLevel\":" + std::to_string(start) +
                 ",\"EndLevel\":" + std::to_string(end) + "}";
    }
    return table + "]";
}

// The home pages on a snap scroller over the screen: 0 events, 1 main, 2 shop.
engine::SnapScroller& BuildPages(engine::GameObject& screen, engine::GameObject* pages[3]) {
    // The nesting matters: the root takes the drags and carries the scroller and menu, the
    // viewport clips whatever lies outside the screen, and the content holds the pages.
    engine::GameObject& root = SceneUi::FullScreenChild(screen, "Pages");
    SceneUi::AddImage(root, "white", engine::Color{0, 0, 0, 0});  // drags on empty space land here
    engine::GameObject& viewport = SceneUi::FullScreenChild(root, "Viewport");
    viewport.AddComponent<engine::RectMask>();
    engine::GameObject& content = SceneUi::FullScreenChild(viewport, "Content");
    const char* names[3] = {"EventsPage", "MainPage", "ShopPage"};
    auto& menu = root.AddComponent<GameMainMenu>();
    // One index serves the pages array, the menu's list and the tabs of BuildPageRow, so a page
    // that is moved or added here needs the same change in the tab captions.
    for (int i = 0; i < 3; ++i) {
        pages[i] = &SceneUi::FullScreenChild(content, names[i]);
        pages[i]->AddComponent<Page>();
        menu.Pages.emplace_back(pages[i]);
    }
    auto& scroller = root.AddComponent<engine::SnapScroller>();
    scroller.viewport = viewport.GetComponent<engine::RectTransform>();
    scroller.content = content.GetComponent<engine::RectTransform>();
    scroller.startingScreen = GameManager::kMainMenuScreen;
    return scroller;
}

// Builds the button with its crown rows, bursts and animator, and links them all into
// HomePlayButton. The returned reference is also needed by the star chest.
HomePlayButton& BuildPlayButton(engine::GameObject& page) {
    GameButton& button = ShellTemplates::BuildButton(page, "Play", {0, -520}, {560, 180}, "button_green", "Level 1");
    button.label->fontSize = 64;
    auto& play = button.gameObject().AddComponent<HomePlayButton>();
    play.button = &button;
    // Crowns over the button's top edge: the last count and the new one, one picture per count.
    for (int c = 1; c <= 3; ++c) {
        // Six rows result, LastCrowns1 to LastCrowns3 and NewCrowns1 to NewCrowns3. The tuples
        // carry pointers to the component's arrays, so the rows land in its own fields, with count
        // c at index c - 1.
        for (auto [name, pictures] : {std::tuple{"LastCrowns", &play.lastCrowns}, std::tuple{"NewCrowns", &play.newCrowns}}) {
            engine::GameObject& row = SceneUi::Child(button.gameObject(), name + std::to_string(c), {360, 110}, {0, 120});
            // Crowns are 100 wide on a step of 110, centred on the row: two stand at -55 and 55,
            // three at -110, 0 and 110. The 2.f matters, since integer division would push an even
            // count off centre.
            for (int i = 0; i < c; ++i)
                SceneUi::AddImage(SceneUi::Child(row, "Crown" + std::to_string(i + 1), {100, 100},
                                                 {(i - (c - 1) / 2.f) * 110, 0}),
                                  "crown", engine::Color::RGBA8(255, 196, 40))
                    .preserveAspect = true;
            // Every row sits at the same place over the button, so all start hidden; otherwise the
            // counts would be drawn on top of each other.
            row.SetActive(false);
            (*pictures)[c - 1] = &row;
        }
    }
    // A gold burst round the button and a sparkle where the crowns land.
    play.particles = &UiParticles::AddBurst(button.gameObject(), "Particles", engine::Color::RGBA8(255, 214, 80), 40);
    play.crownParticles = &UiParticles::AddBurst(button.gameObject(), "CrownParticles",
                                                 engine::Color::RGBA8(255, 246, 190), 24);
    // The same offset as the crown rows, so the sparkle is centred on them and not on the button.
    play.crownParticles->GetComponent<engine::RectTransform>()->setAnchoredPosition({0, 120});
    play.animator = &button.gameObject().AddComponent<engine::Animator>(HomePlayButton::CrownController());
    // The lambda captures the component behind the reference, not a local of this function, so it
    // stays valid after the return for as long as the component lives.
    button.onClick.Connect(&play, [&play] { play.PlayCurrentLevel(); });
    return play;
}

// The page buttons along the bottom: the selected one wider, a marker under it.
void BuildPageRow(engine::GameObject& screen, engine::SnapScroller& scroller) {
    // Needs the scroller from BuildPages, because the tabs turn pages through it.
    engine::GameObject& row = SceneUi::Child(screen, "PageNavigation", {1080, 150}, {0, -885});
    SceneUi::AddImage(row, "white", engine::Color::RGBA8(20, 24, 52));
    // The marker's origin follows the selected button's left edge; its background spans it.
    engine::GameObject& marker = SceneUi::Child(row, "Selection", {0, 150}, {0, 0});
    auto& bg = SceneUi::Child(marker, "SelectionBG", {100, 150}, {0, 0});
    SceneUi::AddImage(bg, "white", engine::Color::RGBA8(52, 66, 130));
    // The buttons sit in a child of their own, so the layout group arranges just them and leaves
    // the marker, their sibling's child, free to move.
    engine::GameObject& buttons = SceneUi::FullScreenChild(row, "Buttons");
    auto& layout = buttons.AddComponent<engine::HorizontalLayoutGroup>();
    layout.childAlignment = engine::ChildAlignment::MiddleLeft;
    auto& nav = row.AddComponent<PageNavigation>();
    nav.pageScroll = &scroller;
    nav.LayoutGroup = &layout;
    // A selected tab of 440 and two others of 320 add up to 1080, the width of the row. Changing
    // one width, or the number of tabs, means working out the others again.
    nav.selectionWidth = 440;
    nav.Selection = marker.GetComponent<engine::RectTransform>();
    nav.SelectionContentBG = bg.GetComponent<engine::RectTransform>();
    const char* captions[3] = {"Events", "Home", "Shop"};
    for (int i = 0; i < 3; ++i) {
        engine::Button& button = SceneUi::AddButton(buttons, std::string(captions[i]) + "Tab", captions[i],
                                                    "button_grey", {320, 130}, {0, 0});
        // The button's animator switches its face as the row selects it.
        auto& skin = button.gameObject().AddComponent<PageButtonSkin>();
        skin.image = button.gameObject().GetComponent<engine::Image>();
        skin.normalSprite = engine::SpriteAtlas::Get("button_grey");
        skin.selectedSprite = engine::SpriteAtlas::Get("button_blue");
        button.gameObject().AddComponent<engine::Animator>(PageButtonSkin::Controller());
        // Appended in loop order, so a button's position in the list equals the index of the page
        // it opens.
        nav.PagesButton.emplace_back(&button.gameObject().AddComponent<PageNavigationButton>());
        // The index is captured by value: the loop variable is gone by the time of a click, while
        // the navigation component lives on.
        button.onClick.Connect(&nav, [&nav, i] { nav.ChangePage(i); });
    }
}

// Builds the coin and heart counters and links them into TopBar. The caller later hangs the
// settings button on the same bar and aims the earn effects at its two displayers.
TopBar& BuildTopBar(engine::GameObject& screen) {
    // Anchored to the top and moved clear of a notch.
    engine::GameObject& area = SceneUi::FullScreenChild(screen, "TopArea");
    // Both anchors lie on the parent's top edge, so the area is a line across the top rather than
    // a full screen, and the bar's offset of -140 is measured down from that edge.
    area.GetComponent<engine::RectTransform>()->setAnchors({0, 1}, {1, 1});
    area.AddComponent<SafeAreaFitter>().mode = SafeAreaFitter::Mode::ChildShift;
    engine::GameObject& bar = SceneUi::Child(area, "TopBar", {1080, 220}, {0, -140});
    auto& top = bar.AddComponent<TopBar>();
    AnimatedNumberBox& coins = SceneUi::AddCounter(bar, "Coins", "coin", {-220, 0});
    AnimatedNumberBox& hearts = SceneUi::AddCounter(bar, "Hearts", "heart", {220, 0});
    top.CoinValue = SceneUi::AddValueDisplayer(coins);
    top.HeartValue = SceneUi::AddValueDisplayer(hearts);
    hearts.gameObject().AddComponent<EmptyEventTrigger>();
    top.HeartPorduceTime = &SceneUi::AddLabel(bar, "HeartTime", "", 40, {360, 60}, {220, -85});
    // Takes the same size and offset as the number label AddCounter makes, so the sign appears
    // where the heart count stands. It starts hidden.
    engine::Label& sign = SceneUi::AddLabel(hearts.gameObject(), "Infinite", "\xE2\x88\x9E", 80, {220, 110}, {50, 0}, true);
    sign.gameObject().SetActive(false);
    top.HeartInfiniteObject = &sign.gameObject();
    return top;
}

}  // namespace

// The order of the steps is part of the contract: controller before producers, pages before
// whatever is placed on them, scroller before the page row, and top bar before the earn effects
// that read its displayers.
void BuildMainScene(engine::Scene& scene) {
    // The home controller comes first: it makes the wallet the producers read as they wake.
    // Its table is set before it wakes, which is when it reads it.
    engine::GameObject& homeObject = scene.CreateObject("GameManager");
    // Switched off before the component is added; on an active object the controller would wake at
    // once, with its table and pass text still unset.
    homeObject.SetActive(false);
    auto& home = homeObject.AddComponent<GameManager>();
    home.arenasAsset = ArenaTable();
    home.membershipPassInfoText = PassDialogTemplates::DefaultRecordText();
    homeObject.SetActive(true);
    scene.CreateObject("HeartProducer").AddComponent<HeartProducer>();
    scene.CreateObject("ChallengeProducer").AddComponent<ChallengeProducer>();

    // The registries are merged into one list for the scene's single dialog layer. A dialog
    // missing from it has no template here to be opened from.
    std::vector<WindowManager::WindowHash> dialogs = HomeDialogTemplates::HomeRegistry();
    for (const WindowManager::WindowHash& entry : ChestDialogTemplates::Registry()) dialogs.push_back(entry);
    for (const WindowManager::WindowHash& entry : PassDialogTemplates::Registry()) dialogs.push_back(entry);
    for (const WindowManager::WindowHash& entry : PeripheryDialogTemplates::Registry()) dialogs.push_back(entry);
    // The list is moved away here, so nothing below may read it. The controller is already awake
    // at this point, so its wake cannot rely on the loader or on the links set further down.
    home.gameSceneLoader = &SceneUi::BuildPlayScene(scene, "Main", std::move(dialogs));
    engine::GameObject& screen = SceneUi::BuildScreen(scene, "Home");
    home.canvas = screen.GetComponent<engine::Canvas>();

    engine::GameObject* pages[3] = {};
    home.horizontalScrollSnap = &BuildPages(screen, pages);
    engine::GameObject& main = *pages[GameManager::kMainMenuScreen];

    engine::GameObject& arenaObject = SceneUi::Child(main, "Arena", {500, 900}, {0, 130});
    auto& arena = arenaObject.AddComponent<Arena>();
    arena.arenaImage = &SceneUi::AddImage(arenaObject, "panel");
    arena.arenaImage->preserveAspect = true;
    arena.arenas = Arena::Pictures();
    // The columns are found again by name a few lines below and dereferenced directly, so a name
    // must change in both places. Being 260 wide at 390 from the centre, they begin at 260, just
    // clear of the arena's half-width of 250.
    SceneUi::Child(main, "LeftColumn", {260, 900}, {-390, 150});
    SceneUi::Child(main, "RightColumn", {260, 900}, {390, 150});
    HomePlayButton& play = BuildPlayButton(main);
    MetaGameWidgets::BuildChallenges(*main.FindChild("LeftColumn"));
    MetaGameWidgets::BuildLevelChest(*main.FindChild("RightColumn"));
    MetaGameWidgets::BuildStarChest(*main.FindChild("RightColumn"), &play);
    // The crown badge left of the play button, shown from the level crowns are offered on.
    engine::Button& crowns = SceneUi::AddButton(main, "CrownButton", "", "panel", {150, 150}, {-400, -520});
    SceneUi::AddImage(SceneUi::Child(crowns.gameObject(), "Crown", {110, 110}, {0, 0}), "crown",
                      engine::Color::RGBA8(255, 196, 40))
        .preserveAspect = true;
    crowns.gameObject().AddComponent<CrownButton>();
    // The dialog layer is looked up at each click, and without one the click does nothing. The
    // controller serves only as the connection's owner.
    crowns.onClick.Connect(&home, [] {
        if (WindowManager* windows = WindowManager::Instance()) windows->CreateWindow(MatchDialogTemplates::kCrownWindow);
    });
    PassDialogTemplates::BuildPassButton(main, {390, -520});

    // The page left of the main one tells how levels went; none has a story of its own yet.
    auto& results = pages[0]->AddComponent<GameResultPage>();
    SceneUi::AddLabel(*pages[0], "Empty", "No events right now", 60, {900, 120}, {0, 0});
    engine::Button& back = SceneUi::AddButton(*pages[0], "ResultClose", "Home", "button_blue", {360, 130}, {0, -200});
    back.onClick.Connect(&results, [&results] { results.Close(); });
    ShopManager::EnsureCreated(&scene);
    ShopTemplates::BuildShopPage(*pages[GameManager::kShopScreen]);

    // The status follows the page in front, so the back key from the shop page returns home.
    pages[GameManager::kMainMenuScreen]->GetComponent<Page>()->OnActivate.Connect(&home, [&home] { home.MainMenu(); });
    pages[GameManager::kShopScreen]->GetComponent<Page>()->OnActivate.Connect(&home, [&home] { home.Shop(); });
    // The results page is neither: the back key there returns to the main page.
    pages[0]->GetComponent<Page>()->OnActivate.Connect(&home, [&home] {
        home.GameStatus(GameManager::GameStatusEnum::None);
    });
    BuildPageRow(screen, *home.horizontalScrollSnap);
    TopBar& top = BuildTopBar(screen);
    // At 470 with a width of 110 the button starts at 415, right of the heart counter, which ends
    // at 400.
    GameButton& settings = ShellTemplates::BuildButton(top.gameObject(), "SettingsButton", {470, 0}, {110, 110}, "gear", "");
    // Simple draws the gear as one picture; slicing would stretch its middle and keep its corners
    // fixed.
    settings.background->type = engine::ImageType::Simple;
    settings.onClick.Connect(&home, [&home] { home.Settings(); });
    // Coins and hearts fly into the top bar's counters after a reward.
    engine::GameObject& flyLayer = SceneUi::FullScreenChild(screen, "EarnEffects");
    // Each tuple pairs a counter with the controller field for its effect. The field is passed by
    // address because the loop works on copies, and the assignment through slot must reach the
    // controller itself.
    for (auto [name, displayer, sprite, slot] :
         {std::tuple{"CoinEarnEffect", top.CoinValue.get(), ShellTemplates::kEarnCoin, &home.CoinEarnEffect},
          std::tuple{"HeartEarnEffect", top.HeartValue.get(), ShellTemplates::kEarnHeart, &home.HeartEarnEffect}}) {
        auto& effect = SceneUi::FullScreenChild(flyLayer, name).AddComponent<EarnEffect>();
        effect.valueDisplayer = displayer;
        effect.earnEffectObjectPrefab = sprite;
        *slot = &effect;
    }
}

}  // namespace Quorvel
