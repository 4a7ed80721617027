#pragma once
// The fish (81) blows a bubble onto a random colour block whenever a blast next to it picks it or
// an explosion hits it, as long as the bubble goal needs more bubbles than the board holds. The
// bubble piece (33) takes its place over the block at once, hidden and held until the flying
// bubble arrives; a bubble whose block went meanwhile pops as it lands. Once no further bubble is
// needed the fish goes to sleep. It never leaves the board.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_Fish : public Item_SimplePickable {
public:
    engine::Ref<engine::SpriteRenderer> FishRenderer;
    const engine::Sprite* NormalFish = nullptr;
    const engine::Sprite* SleepFish = nullptr;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> BubbleStartPosition;
    std::string BubblePrefab;  // the flying bubble
    engine::Ref<engine::ParticleSystem> bubbleParticle;

    // Bubbles fly at 7 board units a second along their longer axis, never faster than a frame.
    static constexpr float kUnitsPerSecond = 7.0f;
    static constexpr float kShortestFlight = 0.05f;

    // Listens for bubbles made and collected; a fish in the left half of the board faces right.
    void Start() override;
    void Init() override;
    // A hit blows like a pick; the fish itself never explodes.
    void Explode() override { OnPicked(); }
    void OnExplode() override {}
    void OnPicked() override;
    // Asleep once the bubble goal needs no more bubbles than the board holds.
    void Refresh();

    static float FlightSeconds(engine::Vec3 from, engine::Vec3 to);

private:
    bool NeedsNoMoreBubbles() const;
    void Arrive(engine::Ref<Item> bubble, engine::Ref<engine::GameObject> flying);
};

}  // namespace Quorvel
