#pragma once
// Draws a particle system among the home's canvas elements, in hierarchy order, so a burst shows
// over the buttons it belongs to. World renderers draw before every canvas, and the home's
// backdrop would hide them; this graphic takes the system off the world pass and steps it itself.
// The particles keep their game-world positions, so the canvas above must render in the game
// world (camera space), which the home controller switches it to before its first frame.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace Quorvel {

class UiParticles : public engine::Graphic {
public:
    engine::Ref<engine::ParticleSystem> system;

    // A one-shot burst of count sparks on a new child of parent, idle until played.
    static engine::ParticleSystem& AddBurst(engine::GameObject& parent, std::string name, engine::Color colour,
                                            int count);
    // A trail that sheds soft dots while it plays, for something in flight.
    static engine::ParticleSystem& AddTrail(engine::GameObject& parent, std::string name, engine::Color colour);

    void Awake() override;
    void Update() override;
    void Draw(engine::UiDrawContext& ctx) override;

private:
    void TakeOffWorldPass();
};

}  // namespace Quorvel
