#pragma once
// Shakes a position in its plane: a path through random offsets around the start position that
// turns back roughly the way it came at every point, shrinks towards the end when fading out, and
// ends exactly on the start position. The offsets come from a generator of the tween's own,
// so a shake never draws from the game's random sequence.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class ShakeTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    // strength: the largest offset on each axis. vibrato: direction changes per second (at least
    // 1). randomness: how far (0..180 degrees) each new direction strays from straight back.
    ShakeTween(Getter getter, Setter setter, float duration, Vec2 strength, int vibrato, float randomness,
               bool fadeOut);

    // The offsets a shake seeded with `seed` goes through, last one zero: one per direction change.
    static std::vector<Vec2> MakePath(uint64_t seed, float duration, Vec2 strength, int vibrato, float randomness,
                                      bool fadeOut);

protected:
    void Startup() override;
    bool Render(double local, int loop) override;

private:
    Getter getter_;
    Setter setter_;
    Vec2 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vec3 start_{};
    std::vector<Vec2> path_;
};

}  // namespace engine
