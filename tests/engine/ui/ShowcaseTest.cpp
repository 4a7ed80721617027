// One engine-only scene with a bit of everything the presentation layer draws, rendered headless
// at the game's window size and saved as ui_showcase.png beside the test binary for a person to
// look at. The assertions check that what the picture shows really happened.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScroller.h"

namespace engine {
namespace {

// Gives the element one anchor point, not a span, so sizeDelta is its real size and pos is its
// distance from that point. The object must already have a RectTransform, as the result is used
// unchecked.
RectTransform& Place(GameObject& go, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = go.GetComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return *rt;
}

// The label is anchored to its parent's centre. It is returned by reference so that callers can go
// on to set bold or colour.
Label& AddLabel(GameObject& parent, std::string name, std::string text, float size, Vec2 pos, Vec2 box) {
    GameObject& go = CreateUiObject(parent, std::move(name));
    Place(go, {0.5f, 0.5f}, pos, box);
    Label& l = go.AddComponent<Label>();
    l.text = std::move(text);
    l.fontSize = size;
    return l;
}

// Sliced is set for every image made here; callers that want a fill bar or a plain picture change
// the type afterwards.
Image& AddImage(GameObject& parent, std::string name, const char* sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = CreateUiObject(parent, std::move(name));
    Place(go, anchor, pos, size);
    Image& img = go.AddComponent<Image>();
    img.sprite = SpriteAtlas::Get(sprite);
    img.type = ImageType::Sliced;
    return img;
}

TEST(Showcase, SceneOfWorldSpritesAndUiRendersLegibly) {
    // Input is shared by the whole process, so it is cleared here and again at the end to keep
    // tests apart.
    Input::Reset();
    World world;
    auto device = RenderDevice::CreateHeadless(540, 960);
    ASSERT_NE(device, nullptr);
    RenderPipeline pipeline;
    pipeline.Install(world, *device);
    // The scene has to be registered before it can be loaded by name, and it is loaded before the
    // objects are created.
    world.scenes().Register("Showcase", [](Scene&) {});
    world.scenes().LoadScene("Showcase");
    world.CreateObject("EventSystem").AddComponent<EventSystem>();

    // World: a camera over a 5 x 5 patch of board, blocks over cell backgrounds, a bomb on top.
    GameObject& camObject = world.CreateObject("Main Camera");
    camObject.setTag(Camera::kMainTag);
    camObject.transform().setPosition({0, -2, -10});
    camObject.AddComponent<Camera>().orthographicSize = 8;
    // The index (x + 2 * y) % 5 used below steps by 1 along a row and by 2 up a column, so blocks
    // side by side or one above the other differ in colour. Cell (3, 1) gives 5 % 5 = 0,
    // block_red. The divisor has to match the number of names here.
    const char* colours[] = {"block_red", "block_blue", "block_green", "block_yellow", "block_purple"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The patch runs from (-2, -3) to (2, 1), centred one unit above the camera's y of -2.
            Vec3 p{x - 2.0f, y - 3.0f, 0};
            GameObject& cell = world.CreateObject("Cell");
            cell.transform().setPosition(p);
            cell.AddComponent<SpriteRenderer>(SpriteAtlas::Get("cell_bg"), 0);
            GameObject& block = world.CreateObject("Block");
            block.transform().setPosition(p);
            // Drawn before the cells in the hierarchy, above them by sorting order.
            block.AddComponent<SpriteRenderer>(SpriteAtlas::Get(colours[(x + 2 * y) % 5]), 1);
        }
    GameObject& bomb = world.CreateObject("Bomb");
    // Halfway between four cell centres, so the bomb overlaps several blocks and its higher
    // sorting order shows.
    bomb.transform().setPosition({0.5f, -2.5f, 0});
    bomb.AddComponent<SpriteRenderer>(SpriteAtlas::Get("bomb"), 2);
    // The bomb goes off: a burst of sparks drawn over the blocks.
    GameObject& sparks = world.CreateObject("Burst");
    sparks.transform().setPosition({0.5f, -2.5f, 0});
    auto& burst = sparks.AddComponent<ParticleSystem>();
    // Cells use 0, blocks 1 and the bomb 2, so 3 puts the sparks on top.
    burst.sortingOrder = 3;
    // The burst waits for Play() near the end; started on its own, it would spend its sparks while
    // the interface is being exercised.
    burst.playOnAwake = false;
    burst.loop = false;
    burst.emissionRate = 0;
    burst.bursts = {{0, 60}};
    burst.startSpeed = {3, 7};
    burst.drag = 2;
    burst.startSize = {0.25f, 0.5f};
    // Even the shortest life has to outlast the eight frames between Play() and the liveCount()
    // check, and the captured frame after them.
    burst.startLifetime = {0.8f, 1.2f};
    burst.renderMode = ParticleRenderMode::Spark;
    burst.startColor = {Color{1, 0.85f, 0.2f, 1}, Color{1, 0.4f, 0.1f, 1}};
    // A fixed seed keeps the sparks the same from run to run.
    burst.SetRandomSeed(7);

    // UI: a top bar with a fill bar, wrapped text, a snap scroller of pages and a button.
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    // Anchor y 1 is the canvas's top edge and y runs up, so the negative offset brings the bar
    // into view.
    Image& top = AddImage(canvasObject, "TopBar", "panel", {0.5f, 1}, {0, -110}, {1040, 200});
    AddLabel(top.gameObject(), "Title", "Level 7", 64, {-300, 30}, {400, 90}).bold = true;
    AddImage(top.gameObject(), "BarBack", "bar_bg", {0.5f, 0.5f}, {180, 30}, {560, 56});
    // Has the same place and size as BarBack and is added after it, so the filled 60% covers the
    // background and the rest stays visible.
    Image& fill = AddImage(top.gameObject(), "BarFill", "bar_fill", {0.5f, 0.5f}, {180, 30}, {560, 56});
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.6f;
    AddLabel(top.gameObject(), "Percent", "60%", 40, {180, -45}, {300, 60});

    Image& card = AddImage(canvasObject, "Card", "panel", {0.5f, 1}, {0, -380}, {960, 280});
    Label& wrapped = AddLabel(card.gameObject(), "Goal",
                              "Tap groups of two or more blocks of one colour to clear them before the moves run out.",
                              48, {0, 0}, {880, 240});
    wrapped.color = Color{1, 0.95f, 0.8f, 1};

    Image& pagesRoot = AddImage(canvasObject, "Pages", "panel", {0.5f, 0}, {0, 560}, {960, 300});
    GameObject& viewport = CreateUiObject(pagesRoot.gameObject(), "Viewport");
    // Leaves 920 x 260 of the 960 x 300 panel, enough for the 880 x 220 page faces, while the mask
    // hides neighbouring pages.
    viewport.GetComponent<RectTransform>()->SetInsets(20, 20, 20, 20);
    viewport.AddComponent<RectMask>();
    GameObject& content = CreateUiObject(viewport, "Content");
    const char* pageArt[] = {"button_blue", "button_red", "button_grey"};
    const char* pageText[] = {"Shop", "Home", "Team"};
    for (int i = 0; i < 3; ++i) {
        // The page itself gets no size or position here; laying pages out is left to the scroller.
        GameObject& page = CreateUiObject(content, "Page" + std::to_string(i));
        Image& face = AddImage(page, "Face", pageArt[i], {0.5f, 0.5f}, {0, 0}, {880, 220});
        AddLabel(face.gameObject(), "Name", pageText[i], 72, {0, 8}, {600, 120}).bold = true;
    }
    auto& scroller = pagesRoot.gameObject().AddComponent<SnapScroller>();
    scroller.viewport = viewport.GetComponent<RectTransform>();
    scroller.content = content.GetComponent<RectTransform>();
    // Must be set before the first frame is stepped. Starting on a screen raises no event, so the
    // list below records only later changes.
    scroller.startingScreen = 0;
    std::vector<int> screens;
    // This and the handlers below hold locals by reference, so they may run only while this test
    // body is active.
    scroller.onScreenChanged.Connect(&scroller, [&](int s) { screens.push_back(s); });

    GameObject& dots = CreateUiObject(canvasObject, "Dots");
    Place(dots, {0.5f, 0}, {0, 380}, {200, 40});
    auto& row = dots.AddComponent<HorizontalLayoutGroup>();
    // Three dots of 32 and two gaps of 20 take 136 of the 200 units, and the group centres them.
    row.spacing = 20;
    row.childAlignment = ChildAlignment::MiddleCenter;
    std::vector<Image*> dotImages;
    for (int i = 0; i < 3; ++i) {
        Image& d = AddImage(dots, "Dot", "circle", {0.5f, 0.5f}, {0, 0}, {32, 32});
        // Undoes the Sliced type from AddImage so that the circle is drawn as one whole picture.
        d.type = ImageType::Simple;
        dotImages.push_back(&d);
    }
    scroller.onScreenChanged.Connect(&scroller, [&](int s) {
        // Since the start raises no event, the dots keep their first colour until a page change
        // arrives; then the current one is solid and the other two are faint.
        for (int i = 0; i < 3; ++i) dotImages[i]->color = i == s ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.3f};
    });

    Image& playImage = AddImage(canvasObject, "Play", "button_green", {0.5f, 0}, {0, 190}, {520, 180});
    Button& play = playImage.gameObject().AddComponent<Button>();
    Label& playLabel = AddLabel(playImage.gameObject(), "Text", "Play", 80, {0, 8}, {480, 140});
    playLabel.bold = true;
    int clicks = 0;
    // One click sets off all that the picture should show: a new label, an animated turn to "Home"
    // and, once it arrives, the dot change.
    play.onClick.Connect(&play, [&] {
        ++clicks;
        playLabel.text = "Tapped!";
        scroller.GoToScreen(1, true);
    });

    // Layout needs to have run before the button's screen bounds are read for the tap.
    world.StepFrames(2);
    // A tap on the button, as the platform would report it: press, then release on the same spot.
    Vec2 playOnScreen = playImage.rectTransform().ScreenBounds().Center();
    Input::QueuePointerDown(playOnScreen);
    world.StepFrames(1);
    Input::QueuePointerUp(playOnScreen);
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    world.StepFrames(30);  // the pages settle on "Home"
    // The animated turn reports its screen once, on arrival, so the list stays empty if the frames
    // above are too few.
    EXPECT_EQ(screens, std::vector<int>{1});
    burst.Play();
    world.StepFrames(8);
    EXPECT_GT(burst.liveCount(), 0);

    std::string path = std::string(QUORVEL_TEST_BINARY_DIR) + "/ui_showcase.png";
    // Removes the picture of an earlier run, which would otherwise satisfy the exists() check.
    std::filesystem::remove(path);
    // Only asks for the capture; the file is written when the next frame is drawn, hence the step
    // before the checks.
    pipeline.CaptureNextFrame(path);
    world.StepFrames(1);
    EXPECT_EQ(pipeline.failedCaptures(), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    // A frame of one flat colour would compress to far less than this.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    // Detach while the world and the device still exist.
    pipeline.Uninstall();
    Input::Reset();
    Screen::Reset();
}

}  // namespace
}  // namespace engine
