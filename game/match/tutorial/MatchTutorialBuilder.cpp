/*
 * Assembles the tutorial overlay as a tree of objects and ties it to one MatchTutorial. Build
 * registers the pictures and cell templates first, since the hand and arrow are fetched by name
 * further on. It then makes the masks layer, and after it the window layer with its click area,
 * bubble, hand and arrow. The MatchTutorial component comes last and is handed references to those
 * parts. What a step can show starts inactive, so a freshly built overlay displays nothing.
 */
#include "game/match/tutorial/MatchTutorialBuilder.h"

#include "engine/core/World.h"
#include "game/board/ItemGrid.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/match/tools/MatchToolButton.h"
#include "game/match/tutorial/MatchTutorial.h"
#include "game/match/tutorial/MatchTutorialMasks.h"
#include "game/shell/UiParts.h"

namespace Quorvel {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kGlow = Color::RGBA8(255, 236, 110);
const Color kInk = Color::RGBA8(40, 26, 30);
// Alpha 245 of 255 is about 0.96, so a trace of the match shows through the bubble.
const Color kBubble = Color::RGBA8(70, 86, 170, 245);
const Color kBubbleText = Color::RGBA8(245, 246, 252);

using UiParts::Stretched;
using UiParts::RectOf;

// Returns the image so that a caller can override a default: frames keep the sliced type, while
// the hand and arrow switch to Simple. Raycasts are off so that a picture never takes a tap meant
// for what lies under it.
engine::Image& Picture(GameObject& go, const engine::Sprite* sprite, Color color) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.type = engine::ImageType::Sliced;
    image.raycastTarget = false;
    return image;
}

// A glowing frame round what a step points at; the dim's hole shows what lies inside.
void AddFrame(GameObject& go) { Picture(go, engine::SpriteAtlas::Get("block_glow"), kGlow.WithAlpha(0.85f)); }

// A pointer glyph whose tip is the top-left corner: it points up and left at its target.
engine::Sprite Hand() {
    engine::Painter p(128, 160);
    // The tip sits 6 units in from the corner, which leaves room for the 6-unit outline grown
    // round it below.
    const engine::Shape glyph = engine::Shape::Polygon({{6, 6}, {110, 70}, {66, 82}, {98, 140}, {74, 152}, {44, 96}, {10, 124}});
    // Painted back to front: the grown outline covers the whole glyph, so the light fill has to
    // come after it.
    p.Shadow(glyph, {4, 5}, 6, Color{0, 0, 0, 0.4f});
    p.Fill(glyph.Grow(6), kInk);
    p.Fill(glyph, engine::Paint::Vertical(Color{1, 1, 1, 1}, Color::RGBA8(255, 226, 160)));
    return p.ToSprite(128, {0, 1});
}

// A thick arrow pointing down, turned by the step's rotation.
engine::Sprite Arrow() {
    engine::Painter p(128, 192);
    // Grown by 5 the shape runs from 1 to 127 across, which just fits the 128-unit width. A
    // thicker outline needs a larger picture or a smaller shape.
    const engine::Shape shape = engine::Shape::Polygon({{40, 6}, {88, 6}, {88, 104}, {122, 104}, {64, 186}, {6, 104}, {40, 104}});
    p.Fill(shape.Grow(5), kInk);
    p.Fill(shape, engine::Paint::Vertical(Color::RGBA8(255, 246, 170), kGlow));
    return p.ToSprite();
}

// Shared by both cell templates. With both anchors on one point the size delta is the whole size,
// which lets ShowMask set a piece's footprint directly.
void BuildCellMask(GameObject& root) {
    engine::RectTransform& rt = RectOf(root);
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    AddFrame(root);
}

// A highlight over a tool button or the goal panel: hidden until a step shows it.
GameObject* AddTargetMask(GameObject* target, const char* name) {
    // A missing target gives a null highlight, which MatchTutorialMasks skips when showing, hiding
    // and cutting holes.
    if (!target) return nullptr;
    GameObject& mask = Stretched(*target, name, -8);
    AddFrame(mask);
    mask.SetActive(false);
    return &mask;
}

// Turns an absent button into null, so AddTargetMask makes no highlight for it.
GameObject* ButtonObject(const engine::Ref<MatchToolButton>& button) {
    MatchToolButton* b = button.get();
    return b ? &b->gameObject() : nullptr;
}

}  // namespace

// Build calls this each time, so the pictures are registered only if the atlas lacks them.
void MatchTutorialBuilder::Register(engine::TemplateRegistry& templates) {
    if (!engine::SpriteAtlas::Has(kHandSprite)) engine::SpriteAtlas::Register(kHandSprite, Hand);
    if (!engine::SpriteAtlas::Has(kArrowSprite)) engine::SpriteAtlas::Register(kArrowSprite, Arrow);
    templates.Register(kBlockMask, BuildCellMask);
    templates.Register(kItemMask, BuildCellMask);
}

MatchTutorial& MatchTutorialBuilder::Build(engine::Scene& scene, ItemGrid* grid, const MatchToolTemplates::ToolButtons& buttons,
                                           GameObject* goalPanel) {
    Register(engine::World::Current().templates());
    GameObject& root = scene.CreateObject("MatchTutorial");
    auto& canvas = root.AddComponent<engine::Canvas>();
    // In the board's world, so the hand and the highlights stand on pieces by their positions.
    canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas.sortingOrder = kSortingOrder;

    GameObject& masksObject = Stretched(root, "Masks");
    auto& masks = masksObject.AddComponent<MatchTutorialMasks>();
    GameObject& dimObject = Stretched(masksObject, "Background");
    auto& dim = dimObject.AddComponent<engine::DimOverlay>();
    // Starts clear and inactive, the state from which ShowMask fades in.
    dim.color = Color{0, 0, 0, 0};
    dimObject.SetActive(false);
    masks.background = &dim;
    masks.itemGrid = grid;
    // Only the template names are kept; ShowMask makes the highlights from them for each step.
    masks.blockMaskPrefab = kBlockMask;
    masks.itemMaskPrefab = kItemMask;
    masks.hammerMask = AddTargetMask(ButtonObject(buttons.hammer), "TutorialMask");
    masks.boxingGloveMask = AddTargetMask(ButtonObject(buttons.boxingGlove), "TutorialMask");
    masks.anvilMask = AddTargetMask(ButtonObject(buttons.anvil), "TutorialMask");
    masks.diceMask = AddTargetMask(ButtonObject(buttons.dice), "TutorialMask");
    masks.goalMask = AddTargetMask(goalPanel, "TutorialMask");

    GameObject& window = Stretched(root, "Window");
    GameObject& clickArea = Stretched(window, "ScreenClick");
    auto& hit = clickArea.AddComponent<engine::HitArea>();
    // Stays inactive at first, so the screen-wide area doesn't take the match's taps.
    clickArea.SetActive(false);

    GameObject& bubble = engine::CreateUiObject(window, "Bubble");
    RectOf(bubble).setSizeDelta({760, 220});
    auto& panel = bubble.AddComponent<engine::Image>();
    panel.sprite = engine::SpriteAtlas::Get("panel");
    panel.type = engine::ImageType::Sliced;
    panel.color = kBubble;
    // A tap on the bubble goes to whatever lies under it.
    panel.raycastTarget = false;
    GameObject& textObject = Stretched(bubble, "Text", 28);
    auto& text = textObject.AddComponent<engine::Label>();
    text.fontSize = 44;
    text.color = kBubbleText;
    text.raycastTarget = false;
    bubble.SetActive(false);

    GameObject& handObject = engine::CreateUiObject(window, "Hand");
    RectOf(handObject).setSizeDelta({128, 160});
    // The pivot is on the top-left corner, where the fingertip is drawn, so placing the hand puts
    // its tip on the target.
    RectOf(handObject).setPivot({0, 1});
    Picture(handObject, engine::SpriteAtlas::Get(kHandSprite), Color{1, 1, 1, 1}).type = engine::ImageType::Simple;
    handObject.SetActive(false);

    GameObject& arrowObject = engine::CreateUiObject(window, "Arrow");
    RectOf(arrowObject).setSizeDelta({128, 192});
    Picture(arrowObject, engine::SpriteAtlas::Get(kArrowSprite), Color{1, 1, 1, 1}).type = engine::ImageType::Simple;
    arrowObject.SetActive(false);
    // The window is hidden as well as its parts, so showing a part takes both its own active flag
    // and the window's.
    window.SetActive(false);

    // The fields are filled after AddComponent returns, so code run while the component is being
    // added can't rely on them.
    auto& tutorial = root.AddComponent<MatchTutorial>();
    tutorial.itemGrid = grid;
    tutorial.tutorialMasks = &masks;
    tutorial.screenClickHandler = &clickArea;
    tutorial.tutorialWindow = &window;
    tutorial.tutorialWindowContainer = &bubble;
    tutorial.tutorialWindowDescText = &text;
    tutorial.hand = &handObject;
    tutorial.arrow = &arrowObject;
    // The handler checks its reference on each tap, so a tap that arrives once the tutorial is
    // gone does nothing.
    hit.onClick.Connect(&tutorial, [ref = engine::Ref<MatchTutorial>(&tutorial)](const engine::PointerEventData&) {
        if (MatchTutorial* t = ref.get()) t->OnClickedOnScreen();
    });
    return tutorial;
}

}  // namespace Quorvel
