/*
 * Lays out and draws UI canvases and converts between screen pixels, canvas units and the game
 * world. In LateUpdate each root canvas fits itself to the screen or the camera's view and applies
 * layout down its tree. The pipeline's overlay event calls DrawAll, which sorts the layers, lays
 * out their roots again and draws each layer's graphics. Conversions of canvas points refresh the
 * root's transform first, so they do not use an old screen size or camera position. Screen y grows
 * downwards and world y upwards, hence the flips.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Walks depth first, listing an object's graphics before its children's, so children draw on top.
// The state is passed by value: what a group or mask adds reaches the subtree but not the
// siblings.
void CollectUnder(GameObject& go, UiElementState state, const Canvas& layer, std::vector<UiGraphicEntry>& out) {
    if (!go.activeSelf() || go.IsDestroying()) return;
    // A nested canvas with its own sorting is left out with its whole subtree, so its graphics do
    // not mix into this layer's order. The layer's own object is exempt, as it may be such a
    // canvas itself.
    if (&go != &layer.gameObject())
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled()) g->Combine(state);
    if (auto* m = go.GetComponent<RectMask>(); m && m->enabled()) {
        Rect clip = m->ScreenClip();
        // Nested masks only narrow the clip: an inner one cannot show what an outer one hides. An
        // empty clip means no mask so far.
        state.clip = state.clip ? RectMask::Intersect(*state.clip, clip) : clip;
    }
    for (auto& comp : go.components())
        if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->enabled() && !g->IsDestroying())
            out.push_back({g, state});
    for (size_t i = 0; i < go.childCount(); ++i) CollectUnder(*go.child(i), state, layer, out);
}

void LayoutUnder(GameObject& go) {
    if (!go.activeSelf() || go.IsDestroying()) return;
    // The order matters: controllers first, then this object's rect, then the children, so a child
    // is laid out after its parent has settled.
    for (auto& comp : go.components())
        if (auto* lc = ComponentCast<LayoutController>(comp.get()); lc && comp->enabled() && !comp->IsDestroying())
            lc->ApplyLayout();
    if (auto* rt = go.GetComponent<RectTransform>()) rt->Apply();
    for (size_t i = 0; i < go.childCount(); ++i) LayoutUnder(*go.child(i));
}

SDL_Rect ToPixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on past the first canvas found; each later find replaces it, so the topmost one wins.
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::layerSortingOrder() {
    if (isLayer()) return sortingOrder;
    GameObject* p = gameObject().parent();
    // Searching from the parent keeps this canvas from finding itself. The recursion climbs until
    // it meets a layer, or uses the order of the last canvas when there is none.
    Canvas* above = p ? p->GetComponentInParent<Canvas>() : nullptr;
    return above ? above->layerSortingOrder() : sortingOrder;
}

// Screen pixels per canvas unit, from the height alone: a screen twice kReferenceHeight tall gives
// 2. The canvas height stays fixed in units and the width follows the aspect ratio.
float Canvas::scaleFactor() { return static_cast<float>(Screen::height()) / kReferenceHeight; }

Vec2 Canvas::size() {
    float s = scaleFactor();
    if (s <= 0) return {kReferenceWidth, kReferenceHeight};
    return {static_cast<float>(Screen::width()) / s, kReferenceHeight};
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screen) {
    Canvas* root = rootCanvas();
    // The root's render mode decides, whatever a nested canvas has set. Without a camera, world
    // units are pixels with y flipped: on a screen 600 high, y 100 becomes 500.
    if (root->renderMode == CanvasRenderMode::ScreenSpaceCamera)
        if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(screen);
    return {screen.x, ScreenSize().y - screen.y, 0};
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) {
    Canvas* root = rootCanvas();
    if (root->renderMode == CanvasRenderMode::ScreenSpaceCamera)
        if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
    return {world.x, ScreenSize().y - world.y};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) {
    Canvas* root = rootCanvas();
    root->UpdateTransform();
    return root->transform().InverseTransformPoint(ScreenToWorldPoint(screen)).xy();
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 p) {
    Canvas* root = rootCanvas();
    root->UpdateTransform();
    return WorldToScreenPoint(root->transform().TransformPoint(p));
}

Vec2 Canvas::ScreenToCanvasVector(Vec2 d) {
    float s = scaleFactor();
    // A vector has no origin, so it is only scaled and flipped: at factor 2, (10, 4) pixels become
    // (5, -2) units. A zero factor gives a zero vector.
    return s > 0 ? Vec2{d.x / s, -d.y / s} : Vec2{};
}

Vec2 Canvas::CanvasToScreenVector(Vec2 d) {
    float s = scaleFactor();
    return {d.x * s, -d.y * s};
}

Vec2 Canvas::GameWorldToCanvasPoint(Vec3 world) {
    Camera* cam = Camera::main();
    // Goes by way of screen pixels, because the game world is seen through the main camera even
    // when this canvas does not use it.
    Vec2 screen = cam ? cam->WorldToScreenPoint(world) : Vec2{world.x, ScreenSize().y - world.y};
    return ScreenToCanvasPoint(screen);
}

Vec3 Canvas::CanvasToGameWorldPoint(Vec2 p) {
    Vec2 screen = CanvasToScreenPoint(p);
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint(screen) : Vec3{screen.x, ScreenSize().y - screen.y, 0};
}

Vec2 Canvas::GameWorldToCanvasVector(Vec2 d) {
    Camera* cam = Camera::main();
    return ScreenToCanvasVector(cam ? cam->WorldToScreenVector(d) : Vec2{d.x, -d.y});
}

Vec2 Canvas::CanvasToGameWorldVector(Vec2 d) {
    Vec2 screen = CanvasToScreenVector(d);
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldVector(screen) : Vec2{screen.x, -screen.y};
}

void Canvas::UpdateTransform() {
    if (!isRootCanvas()) return;
    Transform& t = transform();
    Vec2 screen = ScreenSize();
    float s = scaleFactor();
    Camera* cam = renderMode == CanvasRenderMode::ScreenSpaceCamera ? Camera::main() : nullptr;
    if (cam) {
        // Cover the camera's view: one canvas unit is as many world units as its pixels span.
        Vec3 centre = cam->ScreenToWorldPoint(screen * 0.5f);
        // Measures how far 100 pixels reach in the world. If they span 2 units, a pixel is 0.02,
        // and with a scale factor of 2 one canvas unit is 0.04 world units.
        Vec3 right = cam->ScreenToWorldPoint(screen * 0.5f + Vec2{100, 0});
        float unitsPerPixel = (right.x - centre.x) / 100;
        t.setPosition({centre.x, centre.y, 0});
        t.setRotation(0);
        t.setLocalScale({unitsPerPixel * s, unitsPerPixel * s, 1});
    } else {
        // Canvas point (0, 0) is therefore the middle of the screen, not a corner.
        t.setPosition({screen.x / 2, screen.y / 2, 0});
        t.setRotation(0);
        t.setLocalScale({s, s, 1});
    }
}

void Canvas::UpdateLayout() {
    Canvas* root = rootCanvas();
    root->UpdateTransform();
    LayoutUnder(gameObject());
}

std::vector<UiGraphicEntry> Canvas::CollectGraphics() {
    std::vector<UiGraphicEntry> out;
    UiElementState start;
    // The walk starts at this object, so whatever the ancestors impose has to be brought in here.
    if (GameObject* p = gameObject().parent()) start = CanvasGroup::StateAt(*p);
    CollectUnder(gameObject(), start, *this, out);
    return out;
}

std::vector<Canvas*> Canvas::LayersInDrawOrder() {
    std::vector<Canvas*> layers;
    if (!World::HasCurrent()) return layers;
    for (Canvas* c : World::Current().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isLayer()) layers.push_back(c);
    // Stable, so layers of equal order keep the sequence they were found in.
    std::stable_sort(layers.begin(), layers.end(),
                     [](Canvas* a, Canvas* b) { return a->layerSortingOrder() < b->layerSortingOrder(); });
    return layers;
}

void Canvas::DrawAll(RenderDevice& device) {
    auto layers = LayersInDrawOrder();
    // Finished for all roots before anything is drawn. Nested canvases are reached through their
    // root's walk.
    for (Canvas* c : layers)
        if (c->isRootCanvas()) c->UpdateLayout();
    for (Canvas* c : layers) {
        Canvas& space = *c->rootCanvas();
        std::optional<Rect> clip;
        for (UiGraphicEntry& e : c->CollectGraphics()) {
            // The device is told only when the clip changes, so neighbouring graphics under one
            // mask share a single call.
            if (e.state.clip != clip) {
                clip = e.state.clip;
                device.SetClip(clip ? std::optional<SDL_Rect>(ToPixelRect(*clip)) : std::nullopt);
            }
            UiDrawContext ctx{device, space, e.state};
            e.graphic->Draw(ctx);
        }
        // The next layer starts out assuming no clip is set, so one left behind would cut its
        // unmasked graphics.
        if (clip) device.SetClip(std::nullopt);
    }
}

void Canvas::HookRenderPipeline() {
    static RenderPipeline* hooked = nullptr;
    static Connection connection;
    RenderPipeline* pipeline = RenderPipeline::Current();
    // The statics are shared by all canvases, so DrawAll is connected once however many call this;
    // a second connection would draw everything twice. The pointer alone is not enough, since a
    // new pipeline may get the old one's address.
    if (!pipeline || (pipeline == hooked && connection.connected())) return;
    connection = pipeline->overlay.Connect([](RenderDevice& device) { Canvas::DrawAll(device); });
    hooked = pipeline;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    HookRenderPipeline();
}

void Canvas::OnEnable() { HookRenderPipeline(); }

void Canvas::LateUpdate() {
    // The pipeline may be installed after the canvas woke (or replaced): look again every frame.
    HookRenderPipeline();
    // Layout follows changes every frame, drawn or not (headless logic runs read positions too).
    if (isRootCanvas()) UpdateLayout();
}

}  // namespace engine
