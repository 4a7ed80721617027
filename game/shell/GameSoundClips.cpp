/*
 * Builds the list of sound keys and a recipe for each. Manifest walks Keys() and gives a key the
 * engine recipe it borrows, or else one that HashedRecipe derives from the key's text. The hash is
 * the only source of variation, so a key gets the same burst in every run, and renaming a key
 * changes its sound.
 */
#include "game/shell/GameSoundClips.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace Quorvel {

namespace {

// FNV-1a: stable across runs and standard libraries, unlike std::hash.
uint32_t HashOf(std::string_view key) {
    uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes above 127 are not sign-extended where char is signed,
    // which would change the hash between platforms.
    for (unsigned char c : key) {
        h ^= c;
        // Unsigned overflow wraps, and the hash relies on that. The XOR has to come before the
        // multiply, as the reverse order is a different hash.
        h *= 16777619u;
    }
    return h;
}

// A 60-200 ms burst: tone, sweep, noise or a two-note arpeggio, pitched between 300 and 1500 Hz.
engine::ClipRecipe HashedRecipe(std::string_view key) {
    const uint32_t h = HashOf(key);
    // The remainder is 0 to 1199, so the pitch is a whole number from 300 to 1499.
    const float pitch = 300.0f + static_cast<float>(h % 1200);
    // The remainder is 0 to 140 and counts milliseconds on top of 60; a remainder of 40 gives 0.1
    // s.
    const float duration = 0.06f + static_cast<float>((h >> 11) % 141) / 1000.0f;
    // Two of the times scale with the burst, so they fit short and long ones alike: at 0.1 s they
    // are 0.03 and 0.04.
    const engine::Envelope env{0.003f, duration * 0.3f, 0.6f, duration * 0.4f};
    // Bits 20 and 21 pick the kind. Changing the shifts or the order of the cases gives existing
    // keys other sounds.
    switch ((h >> 20) % 4) {
        case 0:
            return engine::ToneRecipe{pitch, duration, engine::Waveform::Sine, env, 0.5f};
        case 1:
            return engine::SweepRecipe{pitch, pitch * 1.6f, duration, engine::Waveform::Triangle, env, 0.5f};
        case 2:
            // The | 1u keeps the last value from ever being zero.
            return engine::NoiseRecipe{duration, engine::NoiseFilter::LowPass, pitch * 3, env, 0.5f, h | 1u};
        default:
            return engine::ChordRecipe{{pitch, pitch * 1.5f}, duration / 2, true, engine::Waveform::Square, env, 0.35f};
    }
}

}  // namespace

const std::vector<std::string>& GameSoundClips::Keys() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {
            "achieve", "applause", "ball", "booster_boxing", "booster_dice", "booster_drill2",
            "booster_hammer_enter", "booster_hammer_exit", "booster_hammer_use", "bowling", "cage", "cant_move",
            "card_fly", "card_land", "card_turn", "chest_fly", "claim_achievement_01", "click", "combo_bomb_bomb",
            "combo_disco_disco", "combo_merge", "combo_rocket_bomb_explode", "combo_rocket_bomb_spin",
            "combo_rocket_rocket", "crown_particle", "firefly_happy", "gembox_door", "gembox_pick", "goal_complete",
            "ironbox", "item_ballbox_blast", "item_bowlingball", "item_bubble", "item_fish", "item_honey_1",
            "item_jellybreak", "item_lamp_collect", "item_lock_openclose", "item_magichat", "item_potato_pick",
            "item_special_bomb", "item_special_create", "item_special_disco_explode", "item_special_disco_ray",
            "item_special_rocket", "jelly", "level_complete", "level_failed", "lock_blast", "remaining_place",
            "remaining_throw", "seriallamp_blast", "sound_move_equal_5", "star_chest_collect_1",
            "star_chest_collect_2", "star_chest_collect_3", "ui_coin_collect", "ui_goal_complete",
            // Obstacle states that only the obstacles name.
            "item_egg_transform", "item_egg_explode", "item_lamp_on",
            // Chosen by the obstacle templates.
            "item_balloon", "item_box", "item_box_layer_1", "item_box_layer_2", "item_cherry", "item_honey_2",
            // Chosen by the bear and potato farm templates.
            "item_bear_pick", "item_potatofarm_blast",
        };
        for (int i = 1; i <= 5; ++i) k.push_back("item_cube_" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) k.push_back("star_collect_" + std::to_string(i));
        k.push_back(kMusic);
        return k;
    }();
    return keys;
}

engine::ClipManifest GameSoundClips::Manifest() {
    std::map<std::string, engine::ClipRecipe> stock;
    // emplace keeps the first recipe if a name comes up twice.
    for (engine::ClipSpec& spec : engine::DefaultClipManifest()) stock.emplace(spec.name, std::move(spec.recipe));
    // Game keys that mean what an engine sound already says.
    const std::map<std::string, std::string> borrowed = {
        {"click", "button_click"},          {"ui_coin_collect", "coin"},       {"cant_move", "cant_move"},
        {"level_complete", "win"},          {"level_failed", "lose"},          {"item_special_rocket", "rocket"},
        {"item_special_bomb", "bomb"},      {"item_special_disco_ray", "disco"}, {kMusic, kMusic},
    };
    engine::ClipManifest manifest;
    for (const std::string& key : Keys()) {
        auto b = borrowed.find(key);
        // Stock sounds are reached only through the borrowed table, which is why "cant_move" is
        // listed there under its own name. "click" finds "button_click", while "jelly" has no
        // entry and falls to the hash, as does a borrowed name the engine doesn't supply.
        auto s = b == borrowed.end() ? stock.end() : stock.find(b->second);
        // The stock recipe is copied, not moved, so several keys may borrow the same one.
        manifest.push_back({key, s != stock.end() ? s->second : HashedRecipe(key)});
    }
    return manifest;
}

}  // namespace Quorvel
