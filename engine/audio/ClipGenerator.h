#pragma once
// Sounds synthesised at start-up from a manifest of named recipes: tones, sweeps, noise bursts,
// chords and arpeggios, and short looping music phrases. Nothing is read from disk.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

constexpr int kClipSampleRate = 44100;

enum class Waveform { Sine, Square, Triangle };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. The release ends at the
// note's end, so every note starts and stops at silence (no clicks, seamless loops).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

struct ToneRecipe {
    float frequency = 440;  // Hz
    float duration = 0.2f;  // seconds
    Waveform waveform = Waveform::Sine;
    Envelope envelope{};
    float volume = 0.6f;  // peak, [0, 1]
};

// A tone gliding from one frequency to another (exponentially, so it sounds even).
struct SweepRecipe {
    float from = 440;
    float to = 880;
    float duration = 0.3f;
    Waveform waveform = Waveform::Sine;
    Envelope envelope{};
    float volume = 0.6f;
};

enum class NoiseFilter { None, LowPass, HighPass };

struct NoiseRecipe {
    float duration = 0.3f;
    NoiseFilter filter = NoiseFilter::LowPass;
    float cutoff = 2000;  // Hz, for the filtered kinds
    Envelope envelope{};
    float volume = 0.6f;
    uint32_t seed = 1;  // the same seed gives the same burst
};

// Notes together (a chord) or one after another (an arpeggio), each noteDuration long.
struct ChordRecipe {
    std::vector<float> frequencies{};
    float noteDuration = 0.1f;
    bool arpeggio = false;
    Waveform waveform = Waveform::Square;
    Envelope envelope{};
    float volume = 0.5f;
};

struct PhraseNote {
    int midi = -1;     // MIDI note number (60 = middle C); -1 is a rest
    float beats = 1;
};

// A few bars of melody over a bass line. Each track repeats to fill the phrase, and the phrase
// is exactly bars * beatsPerBar beats long, so it loops without a seam.
struct PhraseRecipe {
    float bpm = 120;
    int beatsPerBar = 4;
    int bars = 4;
    std::vector<PhraseNote> melody{};
    std::vector<PhraseNote> bass{};
    Waveform melodyWaveform = Waveform::Square;
    Waveform bassWaveform = Waveform::Triangle;
    float volume = 0.45f;
};

using ClipRecipe = std::variant<ToneRecipe, SweepRecipe, NoiseRecipe, ChordRecipe, PhraseRecipe>;

struct ClipSpec {
    std::string name;
    ClipRecipe recipe;
};
using ClipManifest = std::vector<ClipSpec>;

// The engine's stock sounds; the game appends its own specs to it.
ClipManifest DefaultClipManifest();

// Length in seconds of what the recipe makes.
double RecipeDuration(const ClipRecipe& recipe);

// Mono 16-bit PCM of round(duration * sampleRate) frames; nullopt, with the reason in `error`,
// for a recipe that cannot sound (no length, a frequency out of range, no notes, ...).
std::optional<AudioClip> Synthesize(const ClipRecipe& recipe, std::string* error = nullptr,
                                    int sampleRate = kClipSampleRate);

}  // namespace engine
