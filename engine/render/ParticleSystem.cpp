/*
 * Ages, moves and draws a list of short-lived sprites. Update passes the frame's time to Simulate,
 * which advances live particles before spawning new ones through Emit and Spawn. Play resets the
 * cycle state that Simulate walks, and Draw derives fade and size from age without changing
 * anything. All randomness goes through one generator state, so the order of draws in Spawn shapes
 * how a seeded effect looks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

// Distinct, reproducible seeds per system, so effects look the same run after run.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    uint32_t s = ++counter * 0x9E3779B9u;
    return s ? s : 1;
}

}  // namespace

void ParticleSystem::Awake() {
    if (rng_ == 0) rng_ = NextSeed();
    if (playOnAwake) Play();
}

// Zero is the "not seeded" mark and a state xorshift can never leave, so it becomes 1.
void ParticleSystem::SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

float ParticleSystem::Next01() {
    if (rng_ == 0) rng_ = NextSeed();
    // xorshift32: small, fast and entirely ours.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
    return (rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::LookAt(Vec3 worldPoint) {
    Vec3 d = worldPoint - transform().position();
    if (d.x == 0 && d.y == 0) return;
    transform().setRotation(std::atan2(d.y, d.x) * kRad2Deg);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec3 origin = transform().position();
    float facing = transform().rotation() * kDeg2Rad;
    float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f * kDeg2Rad;
    float angle = facing + (Next01() * 2 - 1) * half;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Particle p;
    p.position = origin.xy();
    if (emitRadius > 0) {
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float a = Next01() * 2 * kPi, r = emitRadius * std::sqrt(Next01());
        p.position += Vec2{std::cos(a), std::sin(a)} * r;
    }
    p.velocity = dir * Pick(startSpeed);
    // Draw divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
    p.size = Pick(startSize);
    p.color = Lerp(startColor.min, startColor.max, Next01());
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() {
    double dt = useUnscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    Simulate(static_cast<float>(dt));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive first: a particle born this step starts at the emitter.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // With keep held at zero or more, a long step under strong drag stops a particle instead
        // of reversing it.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    std::vector<ParticleBurst> order = bursts;
    // nextBurst_ indexes this sorted order, not the public list.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // Walk the step through cycle ends, so bursts of every cycle fire and rate stays exact.
    while (remaining > 0 && playing_) {
        float step = std::min(remaining, cycle - cycleTime_);
        float end = cycleTime_ + step;
        emitCarry_ += emissionRate * step;
        int n = static_cast<int>(emitCarry_);
        // The fraction carries over: at rate 10 and steps of 0.016, the seventh reaches 1.12,
        // spawns one and keeps 0.12. Spawns refused at maxParticles are not owed later.
        emitCarry_ -= n;
        Emit(n);
        while (nextBurst_ < order.size() && order[nextBurst_].time <= end) Emit(order[nextBurst_++].count);
        cycleTime_ = end;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (!loop) {
                playing_ = false;
                break;
            }
            cycleTime_ = 0;
            nextBurst_ = 0;
        }
    }
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Sprite* s = sprite ? sprite : SpriteAtlas::Get("dot");
    float ppu = ctx.camera.pixelsPerUnit();
    for (const Particle& p : particles_) {
        float t = Clamp01(p.age / p.lifetime);
        Color c = p.color;
        if (fadeOut) c.a *= 1 - t;
        if (c.a <= 0) continue;
        float size = p.size * Lerp(1.0f, endSizeScale, t) * ppu;
        if (size <= 0.1f) continue;
        Vec2 at = ctx.camera.WorldToScreenPoint(p.position);
        float length = size, angle = 0;
        if (renderMode == ParticleRenderMode::Spark) {
            float speed = p.velocity.Length();
            // Size 4 at speed 5 with stretch 0.3 gives length 10.
            length = size * (1 + speed * sparkStretch);
            // Screen y points down, so the on-screen angle of a world velocity flips sign.
            angle = -std::atan2(p.velocity.y, p.velocity.x) * kRad2Deg;
        }
        // The rectangle is centred on the particle, and DrawSprite turns it about its middle, so a
        // spark stretches equally both ways.
        ctx.device.DrawSprite(*s, {at.x - length / 2, at.y - size / 2, length, size}, angle, c);
    }
}

}  // namespace engine
