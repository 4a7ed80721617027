#pragma once
// A small particle emitter for effects: continuous emission and timed bursts from the object's
// position, along its facing (+x rotated by the world rotation) within a spread, with gravity and
// fading. Particles live in world space, so moving the emitter leaves them behind. Visual
// randomness comes from the system's own generator: the game's random sequence is never touched.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A value picked uniformly in [min, max] per particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ColorRange {
    Color min, max;
    constexpr ColorRange() = default;
    constexpr ColorRange(Color c) : min(c), max(c) {}
    constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleRenderMode {
    Dot,    // round soft dots
    Spark,  // dots stretched along their velocity
};

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec2 position;  // world
        Vec2 velocity;  // world units per second
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;  // world units
        Color color;
    };

    // Emission.
    float duration = 1;       // length of one cycle, seconds
    bool loop = true;         // false: emission ends after one cycle
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    float spread = 360;      // degrees of the cone around the facing; 360: every direction
    float emitRadius = 0;    // particles start within this distance of the emitter

    // Each particle's start.
    FloatRange startLifetime{1};
    FloatRange startSpeed{2};
    FloatRange startSize{0.15f};
    ColorRange startColor;

    // Over its life.
    Vec2 gravity{0, 0};    // world units per second squared
    float drag = 0;        // fraction of speed lost per second
    float endSizeScale = 1;
    bool fadeOut = true;   // alpha falls to 0 over the lifetime

    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Dot;
    float sparkStretch = 0.3f;    // Spark: extra length per world unit per second of speed, in sizes
    const Sprite* sprite = nullptr;  // default: the atlas "dot"
    bool useUnscaledTime = false;    // keep moving while the game is paused

    // Starts emitting (a new cycle) if not already playing; particles alive stay.
    void Play();
    // Ends emission; live particles finish their lives unless clear.
    void Stop(bool clear = false);
    // Removes every live particle at once.
    void Clear();
    // Spawns count particles now (capped by maxParticles).
    void Emit(int count);
    // Emitting: between Play and Stop (or the end of a non-looping cycle).
    bool isPlaying() const { return playing_; }
    // Emitting or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int liveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Turns the object so the emitter faces a world point.
    void LookAt(Vec3 worldPoint);
    // Replaces the visual generator's seed (each system gets a distinct one by default).
    void SetRandomSeed(uint32_t seed);
    // Advances the simulation (Update does this with the frame's time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    float Next01();
    float Pick(FloatRange r) { return Lerp(r.min, r.max, Next01()); }
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace engine
