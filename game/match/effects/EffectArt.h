#pragma once
// The pictures of the end-of-level effects and the mascot, drawn from code like the rest of the
// game's art: the firefly's glow, body, wings, eyes, lids and mouths, the sparkle and the banner.
namespace Quorvel {

struct EffectArt {
    static constexpr const char* kGlow = "firefly_glow";
    static constexpr const char* kBody = "firefly_body";
    static constexpr const char* kWing = "firefly_wing";
    static constexpr const char* kEye = "firefly_eye";
    static constexpr const char* kPupil = "firefly_pupil";
    static constexpr const char* kLid = "firefly_lid";
    static constexpr const char* kMouthSmile = "firefly_mouth_smile";
    static constexpr const char* kMouthFlat = "firefly_mouth_flat";
    static constexpr const char* kMouthSad = "firefly_mouth_sad";
    static constexpr const char* kMouthOpen = "firefly_mouth_open";
    static constexpr const char* kSparkle = "sparkle";
    static constexpr const char* kBanner = "banner_ribbon";

    // Adds the generators to the sprite atlas once.
    static void Register();
};

}  // namespace Quorvel
