/*
 * Assembles the match display object by object and returns refs to the parts the game drives.
 * Build registers the templates, makes the canvas, fills the top bar and then lays out the bottom
 * one. BuildMoves, BuildScore and BuildStarBar each add their part under the top bar and store its
 * displayer in the MatchDisplay passed in. The starting texts match the displayers' initial zeros,
 * because their setters skip a value that has not changed.
 */
#include "game/match/display/MatchDisplayBuilder.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ItemGrid.h"
#include "game/match/display/GoalArt.h"
#include "game/match/display/GoalItem.h"
#include "game/match/display/GoalReachEffect.h"
#include "game/match/display/GoalRowFitter.h"

namespace Quorvel {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

const Color kText = Color::RGBA8(245, 246, 252);
const Color kSubText = Color::RGBA8(190, 200, 235);
const Color kPlate = Color::RGBA8(18, 22, 48, 220);
const Color kStarLit = Color::RGBA8(255, 214, 70);
constexpr float kIconSize = 150;  // the goal picture's circle
constexpr int kScoreDigits = 7;

// Dereferences without a check, so the object must already have a RectTransform, either from
// CreateUiObject or added by a template builder.
engine::RectTransform& Rt(GameObject& go) { return *go.GetComponent<engine::RectTransform>(); }

// A child of a fixed size at pos from the parent's centre.
GameObject& Child(GameObject& parent, std::string name, Vec2 size, Vec2 pos) {
    GameObject& go = engine::CreateUiObject(parent, std::move(name));
    Rt(go).setSizeDelta(size);
    Rt(go).setAnchoredPosition(pos);
    return go;
}

// A child hung from the parent's top edge, `left`/`right` in from its sides (a stretch), from
// `top` to `bottom` below the edge.
GameObject& TopRow(GameObject& parent, std::string name, float left, float right, float top, float bottom) {
    GameObject& go = engine::CreateUiObject(parent, std::move(name));
    engine::RectTransform& rt = Rt(go);
    rt.setAnchors({0, 1}, {1, 1});
    rt.setPivot({0.5f, 1});
    // With y pointing up, depths below the edge become negative offsets: the goal row's 36 to 276
    // gives -36 and -276, a row 240 units tall.
    rt.setOffsetMin({left, -bottom});
    rt.setOffsetMax({-right, -top});
    return go;
}

// A null sprite name skips the atlas and leaves the image without a sprite. Sliced images may
// stretch freely while the others keep their proportions, and pointer input stays off unless a
// caller such as AddBar turns it on.
engine::Image& AddImage(GameObject& go, const char* sprite, Color color = {}, bool sliced = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite ? engine::SpriteAtlas::Get(sprite) : nullptr;
    image.color = color;
    image.type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    image.preserveAspect = !sliced;
    image.raycastTarget = false;
    return image;
}

engine::Label& AddLabel(GameObject& parent, std::string name, std::string text, float fontSize, Vec2 size, Vec2 pos,
                        Color color = kText) {
    GameObject& go = Child(parent, std::move(name), size, pos);
    auto& label = go.AddComponent<engine::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.bold = true;
    label.wrap = false;
    label.color = color;
    return label;
}

// A bar plate: the bars take pointer input over their area, so a press on the HUD never reaches
// the board underneath.
template <class Bar>
Bar& AddBar(GameObject& go) {
    engine::Image& plate = AddImage(go, "panel", kPlate, true);
    plate.raycastTarget = true;
    // The group sits on the bar's own root, so one alpha and one input switch cover the plate and
    // everything inside it.
    auto& group = go.AddComponent<engine::CanvasGroup>();
    auto& bar = go.AddComponent<Bar>();
    bar.canvasGroup = engine::Ref<engine::CanvasGroup>(&group);
    return bar;
}

// Builds the goal icon template: a root 150 wide and 200 tall, with the picture in the upper part
// and the count below it.
void BuildGoalItem(GameObject& root) {
    GoalArt::Register();
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.setSizeDelta({kIconSize, kIconSize + 50});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    // The row's layout group works from these sizes: three icons with its spacing of 22 ask for 3
    // * 150 + 2 * 22 = 494 units of width.
    layout.preferredWidth = kIconSize;
    layout.preferredHeight = kIconSize + 50;

    auto& item = root.AddComponent<GoalItem>();
    // Raised by 25, the 150-unit circle reaches from -50 up to 100, the root's top edge, which
    // leaves the lowest 50 units to the count.
    item.CircleImage = &AddImage(Child(root, "Circle", {kIconSize, kIconSize}, {0, 25}), "circle", kPlate);
    item.BGImage = &AddImage(Child(root, "BG", {kIconSize - 14, kIconSize - 14}, {0, 25}), nullptr);
    item.IconImage = &AddImage(Child(root, "Icon", {kIconSize * 0.62f, kIconSize * 0.62f}, {0, 25}), nullptr);
    engine::Image& check = AddImage(Child(root, "Check", {74, 74}, {48, -28}), "check");
    check.gameObject().SetActive(false);
    item.CheckImage = &check;
    item.CountLabel = &AddLabel(root, "Count", "", 58, {kIconSize + 20, 60}, {0, -70});
    for (const char* name : GoalArt::kPictureNames) item.pictures[name] = engine::SpriteAtlas::Get(GoalArt::SpriteName(name));
    item.ReachEffectPrefab = MatchDisplay::kReachEffect;
    item.ReachHitEffectPrefab = MatchDisplay::kReachHitEffect;
    // The template's own type is drawn here, since a new icon of that type is not redrawn.
    item.RefreshPicture();
}

// Shared by both burst templates. `size` is the unscaled size: GoalReachEffect's default scales of
// 0.6 and 1.6 take a 150-unit burst from 90 to 240 units. The alpha of `color` is where the fade
// starts.
void BuildBurst(GameObject& root, const char* sprite, Color color, float size, float duration) {
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.setSizeDelta({size, size});
    auto& effect = root.AddComponent<GoalReachEffect>();
    effect.image = &AddImage(root, sprite, color);
    effect.duration = duration;
}

void BuildMoves(GameObject& topBar, MatchDisplay& display) {
    GameObject& moves = engine::CreateUiObject(topBar, "Moves");
    engine::RectTransform& rt = Rt(moves);
    rt.setAnchors({0, 1}, {0, 1});
    rt.setPivot({0, 1});
    rt.setSizeDelta({240, 240});
    rt.setAnchoredPosition({40, -36});
    AddImage(moves, "circle", Color::RGBA8(40, 52, 110));
    AddLabel(moves, "Caption", "Moves", 42, {220, 56}, {0, 62}, kSubText);
    auto& displayer = moves.AddComponent<MoveDisplayer>();
    // The text has to start as "0", since calling Moves(0) on a fresh displayer writes nothing.
    displayer.NumberLabel = &AddLabel(moves, "Number", "0", 112, {220, 130}, {0, -22});
    display.moveDisplayer = &displayer;
}

// Sits under the moves disc: it starts 290 below the top edge and ends at 400, inside the 430-unit
// bar.
void BuildScore(GameObject& topBar, MatchDisplay& display) {
    GameObject& score = engine::CreateUiObject(topBar, "Score");
    engine::RectTransform& rt = Rt(score);
    rt.setAnchors({0, 1}, {0, 1});
    rt.setPivot({0, 1});
    rt.setSizeDelta({260, 110});
    rt.setAnchoredPosition({30, -290});
    AddLabel(score, "Caption", "Score", 34, {260, 40}, {0, 30}, kSubText);
    auto& displayer = score.AddComponent<ScoreDisplayer>();
    // Units on the right; the higher digits stay blank until the score reaches them.
    constexpr float kDigit = 38;
    for (int i = 0; i < kScoreDigits; ++i) {
        // With seven digits this is 38 * (3 - i): the units land at x = 114, the middle digit at 0
        // and the highest at -114.
        const float x = kDigit * (static_cast<float>(kScoreDigits) / 2 - 0.5f - static_cast<float>(i));
        // The units label starts as "0" because DisplayScore ignores a zero and would leave it
        // blank until the first points.
        engine::Label& digit = AddLabel(score, "Digit" + std::to_string(i), i == 0 ? "0" : "", 58, {kDigit + 6, 70},
                                        {x, -22});
        // The labels must go in units first, the order in which DisplayScore peels off digits.
        displayer.NumbersLabels.emplace_back(&digit);
    }
    display.scoreDisplayer = &displayer;
}

// Builds the bar, its stars and the hidden threshold labels from kStarSteps. The level's score
// thresholds are not set here; the bar needs them before a score can move its fill.
void BuildStarBar(GameObject& topBar, MatchDisplay& display) {
    GameObject& row = TopRow(topBar, "StarBar", 310, 70, 310, 380);
    GameObject& frame = engine::CreateUiObject(row, "Frame");
    Rt(frame).SetInsets(0, 0, 0, 0);
    AddImage(frame, "bar_bg", {}, true);
    GameObject& fillObject = engine::CreateUiObject(row, "Fill");
    Rt(fillObject).SetInsets(8, 8, 8, 8);
    // `sliced` is passed to turn preserveAspect off, so the fill can span the whole bar; the type
    // itself is then replaced by Filled.
    engine::Image& fill = AddImage(fillObject, "white", Color::RGBA8(255, 196, 40), true);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    fill.fillAmount = 0;

    auto& bar = row.AddComponent<StarProgressBar>();
    bar.progressImage = &fill;
    bar.progressSteps.assign(std::begin(MatchDisplay::kStarSteps), std::end(MatchDisplay::kStarSteps));
    // Starts at 1 because step 0 is the empty bar, which leaves stars at 0.3, 0.6 and 1.0.
    for (size_t i = 1; i < bar.progressSteps.size(); ++i) {
        // Each star sits over its step, anchored along the bar.
        GameObject& marker = engine::CreateUiObject(row, "Star" + std::to_string(i));
        engine::RectTransform& mrt = Rt(marker);
        const float at = bar.progressSteps[i];
        mrt.setAnchors({at, 0.5f}, {at, 0.5f});
        mrt.setSizeDelta({100, 100});
        // The last star is anchored to the bar's right end; moving it 30 left makes the 100-unit
        // star overhang by 20 instead of 50.
        mrt.setAnchoredPosition({i + 1 == bar.progressSteps.size() ? -30.0f : 0.0f, 0});
        AddImage(marker, "star_empty");
        GameObject& lit = engine::CreateUiObject(marker, "Lit");
        Rt(lit).SetInsets(0, 0, 0, 0);
        AddImage(lit, "star", kStarLit);
        auto& sparkle = lit.AddComponent<engine::ParticleSystem>();
        // StarCount plays the particles when the star lights, so they must not start by
        // themselves. With no steady emission, they come from the single burst alone.
        sparkle.playOnAwake = false;
        sparkle.loop = false;
        sparkle.duration = 0.3f;
        sparkle.emissionRate = 0;
        sparkle.bursts = {{0, 18}};
        sparkle.startSpeed = {1.5f, 3.5f};
        sparkle.startLifetime = {0.35f, 0.7f};
        sparkle.startSize = {0.12f, 0.25f};
        sparkle.startColor = {kStarLit, Color{1, 1, 1, 1}};
        sparkle.drag = 2;
        sparkle.endSizeScale = 0.3f;
        sparkle.sortingOrder = 900;
        // StarCount takes an active star as already lit and skips its burst and sound, so the star
        // has to start inactive.
        lit.SetActive(false);
        bar.stars.emplace_back(&lit);
        bar.starsParticle.emplace_back(&sparkle);

        auto& editor = Child(row, "Editor" + std::to_string(i), {160, 44}, {0, -60});
        Rt(editor).setAnchors({at, 0.5f}, {at, 0.5f});
        auto& valueEditor = editor.AddComponent<StarProgressValueEditor>();
        valueEditor.Value = &AddLabel(editor, "Value", "", 32, {160, 44}, {0, 0}, kSubText);
        // Star 1 belongs to threshold 0, because the steps have a leading 0 that the thresholds
        // lack.
        valueEditor.PointIndex = static_cast<int>(i) - 1;
        editor.SetActive(false);
        bar.valueEditors.emplace_back(&valueEditor);
    }
    display.starProgressBar = &bar;
}

}  // namespace

void MatchDisplay::RegisterTemplates(engine::TemplateRegistry& templates) {
    templates.Register(kGoalItem, BuildGoalItem);
    templates.Register(kReachEffect, [](GameObject& root) {
        BuildBurst(root, "circle", Color{1, 0.95f, 0.7f, 0.85f}, kIconSize, 0.45f);
    });
    templates.Register(kReachHitEffect, [](GameObject& root) {
        BuildBurst(root, "dot", Color{1, 1, 1, 0.9f}, kIconSize * 1.2f, 0.3f);
    });
}

// With a null grid the same display is built and the goal panel stays unbound. The returned struct
// holds only refs; the objects themselves are in the scene.
MatchDisplay MatchDisplay::Build(engine::Scene& scene, ItemGrid* grid) {
    // Comes first so that the template name given to the goal panel below is already registered.
    RegisterTemplates(engine::World::Current().templates());
    MatchDisplay display;
    GameObject& root = scene.CreateObject("MatchDisplay");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas.sortingOrder = kSortingOrder;
    display.root = &root;

    GameObject& top = TopRow(root, "TopBar", 0, 0, 0, kTopBarHeight);
    display.topBar = &AddBar<MatchTopBar>(top);
    BuildMoves(top, display);
    BuildScore(top, display);

    GameObject& goals = TopRow(top, "Goals", 300, 40, 36, 276);
    AddImage(goals, "panel", Color::RGBA8(60, 74, 140, 150), true);
    GameObject& icons = engine::CreateUiObject(goals, "Items");
    Rt(icons).SetInsets(16, 0, 16, 0);
    auto& row = icons.AddComponent<engine::HorizontalLayoutGroup>();
    row.childAlignment = engine::ChildAlignment::MiddleCenter;
    row.spacing = 22;
    // GoalRowFitter looks for the layout group on its own object, so both go on `icons`.
    icons.AddComponent<GoalRowFitter>();
    auto& container = goals.AddComponent<GoalItemContainer>();
    container.itemContainer = &icons;
    container.goalItemPrefab = kGoalItem;
    // A flying copy starts the size of one cell: the icon's circle is kIconSize canvas units.
    container.goalItemScaleRatio = 1 / kIconSize;
    // Bound last, once the container has its parent object, template name and scale.
    if (grid) container.Bind(*grid);
    display.goalItemContainer = &container;

    BuildStarBar(top, display);

    GameObject& bottom = engine::CreateUiObject(root, "BottomBar");
    engine::RectTransform& brt = Rt(bottom);
    brt.setAnchors({0, 0}, {1, 0});
    // Anchors and pivot lie on the bottom edge, so offsets of 0 and 250 make the bar rise from it.
    brt.setPivot({0.5f, 0});
    brt.setOffsetMin({0, 0});
    brt.setOffsetMax({0, kBottomBarHeight});
    display.bottomBar = &AddBar<MatchBottomBar>(bottom);
    GameObject& tools = engine::CreateUiObject(bottom, "Tools");
    Rt(tools).SetInsets(30, 15, 30, 15);
    display.toolButtons = &tools;
    return display;
}

}  // namespace Quorvel
