/*
 * Builds particle systems on new UI children and runs them from a canvas graphic. AddBurst and
 * AddTrail both start from AddSystem, which pairs a stopped, disabled system with a UiParticles on
 * the same object, then set their own look. Each frame Update steps the system by hand, and Draw
 * renders it through the main camera while particles are alive.
 */
#include "game/home/UiParticles.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel {

namespace {
engine::ParticleSystem& AddSystem(engine::GameObject& parent, std::string name) {
    engine::GameObject& go = engine::CreateUiObject(parent, std::move(name));
    go.GetComponent<engine::RectTransform>()->setSizeDelta({0, 0});
    auto& system = go.AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    // The component is added before playOnAwake is cleared, so Stop also ends any play that has
    // already begun.
    system.Stop(true);
    auto& graphic = go.AddComponent<UiParticles>();
    graphic.system = &system;
    system.setEnabled(false);
    return system;
}
}  // namespace

engine::ParticleSystem& UiParticles::AddBurst(engine::GameObject& parent, std::string name, engine::Color colour,
                                              int count) {
    engine::ParticleSystem& p = AddSystem(parent, std::move(name));
    p.loop = false;
    p.duration = 0.2f;
    p.emissionRate = 0;
    // The whole count leaves at time 0 with no steady emission, so a cap equal to count has room
    // for every spark.
    p.bursts = {{0, count}};
    p.maxParticles = count;
    p.startSpeed = {1.5f, 4};
    p.drag = 2.5f;
    p.startSize = {0.08f, 0.18f};
    p.endSizeScale = 0.4f;
    p.startLifetime = {0.5f, 0.9f};
    p.renderMode = engine::ParticleRenderMode::Spark;
    p.startColor = {colour, engine::Color{1, 1, 1, colour.a}};
    return p;
}

engine::ParticleSystem& UiParticles::AddTrail(engine::GameObject& parent, std::string name, engine::Color colour) {
    engine::ParticleSystem& p = AddSystem(parent, std::move(name));
    p.loop = true;
    p.emissionRate = 60;
    // At 60 a second and at most 0.4 s of life, about 24 dots are alive at once, well under this
    // cap.
    p.maxParticles = 60;
    p.startSpeed = {0.05f, 0.3f};
    p.startSize = {0.1f, 0.16f};
    p.endSizeScale = 0.2f;
    p.startLifetime = {0.25f, 0.4f};
    p.startColor = {colour, engine::Color{1, 1, 1, colour.a}};
    return p;
}

void UiParticles::Awake() {
    Graphic::Awake();
    raycastTarget = false;
    TakeOffWorldPass();
}

void UiParticles::TakeOffWorldPass() {
    if (engine::ParticleSystem* p = system.get(); p && p->enabled()) p->setEnabled(false);
}

void UiParticles::Update() {
    engine::ParticleSystem* p = system.get();
    if (!p) return;
    // Repeated each frame, so a system that was enabled again in the meantime is taken off the
    // world pass before it is stepped.
    TakeOffWorldPass();
    const double dt = p->useUnscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    p->Simulate(static_cast<float>(dt));
}

void UiParticles::Draw(engine::UiDrawContext& ctx) {
    engine::ParticleSystem* p = system.get();
    engine::Camera* camera = engine::Camera::main();
    if (!p || !camera || p->liveCount() == 0) return;
    engine::RenderContext world{ctx.device, *camera};
    p->Draw(world);
}

}  // namespace Quorvel
