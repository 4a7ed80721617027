/*
 * Synthesises mono 16-bit clips from recipes. Synthesize checks the sample rate and dispatches to
 * the Synth overload for the recipe type, which validates its fields before allocating anything.
 * The overload then mixes into a buffer of doubles, through AddNote for pitched sounds or directly
 * for noise, and ToClip rounds the result to samples. A failure comes back as an empty optional,
 * with its reason kept in Synth::error. RecipeDuration supplies the length of chords and phrases
 * both for the checks and for the buffer size.
 */
#include "engine/audio/ClipGenerator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Bounds the working buffer: 60 s at the highest accepted rate, 192000 Hz, is 11.52 million
// doubles, about 92 MB.
constexpr double kMaxSeconds = 60;

double Wave(Waveform w, double phase) {  // phase in [0, 1): each wave starts at 0, rising
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle: return 1.0 - 4.0 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5);
    }
    return 0;
}

// Envelope level at time t of a note lasting `length` seconds.
double Level(const Envelope& e, double t, double length) {
    double attack = e.attack, release = e.release;
    // For example, attack 0.01 and release 0.04 in a note of 0.025 s are both halved, to 0.005 and
    // 0.02.
    if (attack + release > length) {  // a short note keeps the shape's proportions
        const double k = length / (attack + release);
        attack *= k;
        release *= k;
    }
    double v;
    // An attack or decay of 0 never enters its branch, so neither division can be by zero.
    if (t < attack) v = t / attack;
    else if (t < attack + e.decay) v = 1.0 + (e.sustain - 1.0) * (t - attack) / e.decay;
    else v = e.sustain;
    // The release scales whatever level the note has reached, so it joins on without a jump even
    // when the note ends during its decay, and it falls to 0 at the end of the note.
    if (release > 0 && t > length - release) v *= std::max(0.0, (length - t) / release);
    return v;
}

// Adds one enveloped note into buf[start, start + frames).
void AddNote(std::vector<double>& buf, size_t start, size_t frames, double f0, double f1, Waveform w,
             const Envelope& env, double gain, int rate) {
    const double length = static_cast<double>(frames) / rate;
    double phase = 0;
    // The buffer check matters because lengths are rounded separately: two notes of 100.5 frames
    // each round to 101, so the second would end at 202 in a buffer of 201.
    for (size_t i = 0; i < frames && start + i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The glide is exponential, covering equal musical intervals in equal times: from 300 to
        // 1400 Hz it passes about 648 Hz half-way, not 850. Both frequencies must be above 0,
        // which CheckFrequency ensures.
        const double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, t / length);
        buf[start + i] += gain * Level(env, t, length) * Wave(w, phase);
        // The phase is accumulated instead of computed from t, so a changing frequency causes no
        // jump in the wave. Dropping the whole part keeps it in [0, 1), the range Wave expects.
        phase += f / rate;
        phase -= std::floor(phase);
    }
}

size_t Frames(double seconds, int rate) { return static_cast<size_t>(std::llround(seconds * rate)); }

// std::lround without the library call, for |x| <= 32767: x - trunc(x) is exact there, so
// comparing it with one half rounds halves away from zero just the same.
int16_t RoundSample(double v) {
    // Mixes that exceed full scale are clipped here. Scaling by 32767 keeps both signs symmetric,
    // so -32768 is not produced.
    const double x = std::clamp(v, -1.0, 1.0) * 32767;
    // After the clamp just a NaN can fail this test, which keeps it away from the cast to int
    // below.
    if (!(x >= -32767 && x <= 32767)) return static_cast<int16_t>(std::lround(x));
    const int i = static_cast<int>(x);
    const double frac = x - i;
    // -2.5 truncates to -2 with frac -0.5, so 1 is subtracted and the result is -3.
    return static_cast<int16_t>(i + (frac >= 0.5) - (frac <= -0.5));
}

AudioClip ToClip(const std::vector<double>& buf, int rate) {
    AudioClip clip{rate, 1, {}};
    clip.samples.resize(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) clip.samples[i] = RoundSample(buf[i]);
    return clip;
}

// The checks shared by every recipe; empty when they pass.
std::string CheckCommon(double duration, float volume, const Envelope& e) {
    // The conditions are written as negated ranges so that NaN, which fails each comparison, is
    // rejected too.
    if (!(duration > 0 && duration <= kMaxSeconds)) return "duration must be above 0 and at most 60 seconds";
    if (!(volume >= 0 && volume <= 1)) return "volume must lie in [0, 1]";
    if (!(e.attack >= 0 && e.decay >= 0 && e.release >= 0 && e.sustain >= 0 && e.sustain <= 1))
        return "envelope times must be 0 or more and sustain in [0, 1]";
    return {};
}

std::string CheckFrequency(double f, int rate) {
    // A frequency must stay below half the sample rate: under 22050 Hz at 44100.
    return f > 0 && f < rate / 2.0 ? std::string() : "frequency " + std::to_string(f) + " Hz cannot be sampled";
}

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
double MidiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Synth {
    int rate;
    std::string error;

    std::optional<AudioClip> Fail(std::string why) {
        error = std::move(why);
        return std::nullopt;
    }

    std::optional<AudioClip> operator()(const ToneRecipe& r) {
        // Each check is assigned to error and tested in one go; || stops at the first failure, so
        // its message is the one kept, and error is empty once all have passed.
        if (!(error = CheckCommon(r.duration, r.volume, r.envelope)).empty() ||
            !(error = CheckFrequency(r.frequency, rate)).empty())
            return std::nullopt;
        std::vector<double> buf(Frames(r.duration, rate));
        AddNote(buf, 0, buf.size(), r.frequency, r.frequency, r.waveform, r.envelope, r.volume, rate);
        return ToClip(buf, rate);
    }

    std::optional<AudioClip> operator()(const SweepRecipe& r) {
        if (!(error = CheckCommon(r.duration, r.volume, r.envelope)).empty() ||
            !(error = CheckFrequency(r.from, rate)).empty() || !(error = CheckFrequency(r.to, rate)).empty())
            return std::nullopt;
        std::vector<double> buf(Frames(r.duration, rate));
        AddNote(buf, 0, buf.size(), r.from, r.to, r.waveform, r.envelope, r.volume, rate);
        return ToClip(buf, rate);
    }

    std::optional<AudioClip> operator()(const NoiseRecipe& r) {
        if (!(error = CheckCommon(r.duration, r.volume, r.envelope)).empty()) return std::nullopt;
        // The cutoff is checked just for filtered noise; without a filter it has no influence on
        // the output.
        if (r.filter != NoiseFilter::None && !(error = CheckFrequency(r.cutoff, rate)).empty()) return std::nullopt;
        std::vector<double> buf(Frames(r.duration, rate));
        // The xorshift steps below would stay at 0 forever from a zero state, so seed 0 is
        // replaced. The same seed gives the same burst each time.
        uint32_t state = r.seed ? r.seed : 0x9E3779B9u;
        // At 44100 Hz a 2500 Hz cutoff gives about 0.30: low moves 30 percent of the way to the
        // new value with each sample.
        const double a = 1.0 - std::exp(-kTwoPi * r.cutoff / rate);  // one-pole smoothing factor
        double low = 0, peak = 0;
        for (double& v : buf) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Maps the 32-bit state onto the range -1 to 1.
            const double white = state / 2147483647.5 - 1.0;
            low += a * (white - low);
            // The high-pass output is what the low-pass leaves behind.
            v = r.filter == NoiseFilter::LowPass ? low : r.filter == NoiseFilter::HighPass ? white - low : white;
            peak = std::max(peak, std::abs(v));
        }
        // Filtering takes energy away; bring the burst back to the asked-for peak.
        const double length = r.duration;
        // A second pass, because the peak is known only once the whole burst exists. The gain is
        // set from the peak before the envelope, which then shapes the result. The peak test
        // avoids dividing by zero.
        for (size_t i = 0; i < buf.size(); ++i)
            buf[i] *= (peak > 0 ? r.volume / peak : 0) * Level(r.envelope, static_cast<double>(i) / rate, length);
        return ToClip(buf, rate);
    }

    std::optional<AudioClip> operator()(const ChordRecipe& r) {
        // Must come first: the gain below divides by the number of notes.
        if (r.frequencies.empty()) return Fail("a chord needs at least one note");
        if (!(error = CheckCommon(RecipeDuration(r), r.volume, r.envelope)).empty()) return std::nullopt;
        for (float f : r.frequencies)
            if (!(error = CheckFrequency(f, rate)).empty()) return std::nullopt;
        const size_t noteFrames = Frames(r.noteDuration, rate);
        std::vector<double> buf(Frames(RecipeDuration(r), rate));
        // Notes sounding together share the volume, so their sum cannot exceed it: four notes at
        // 0.5 get 0.125 each. Arpeggio notes follow one another and keep the full volume.
        const double gain = r.arpeggio ? r.volume : r.volume / static_cast<double>(r.frequencies.size());
        for (size_t i = 0; i < r.frequencies.size(); ++i) {
            // Each start is rounded from its own time instead of adding up noteFrames, so rounding
            // errors do not accumulate.
            const size_t start = r.arpeggio ? Frames(i * static_cast<double>(r.noteDuration), rate) : 0;
            AddNote(buf, start, noteFrames, r.frequencies[i], r.frequencies[i], r.waveform, r.envelope, gain, rate);
        }
        return ToClip(buf, rate);
    }

    std::optional<AudioClip> operator()(const PhraseRecipe& r) {
        // Negated as a whole, so a tempo of 0 or NaN is stopped before beatSeconds divides by it.
        if (!(r.bpm > 0 && r.beatsPerBar > 0 && r.bars > 0)) return Fail("a phrase needs a tempo, bars and beats");
        if (!(error = CheckCommon(RecipeDuration(r), r.volume, Envelope{})).empty()) return std::nullopt;
        bool sounds = false;
        for (const auto* track : {&r.melody, &r.bass})
            for (const PhraseNote& n : *track) {
                // Beats above 0 are essential: the render loop moves on by them and would never
                // end otherwise. A midi of -1 is a rest, which takes time but adds no sound.
                if (!(n.beats > 0) || n.midi < -1 || n.midi > 127) return Fail("phrase notes need beats above 0 and a MIDI number up to 127");
                sounds = sounds || n.midi >= 0;
            }
        if (!sounds) return Fail("a phrase needs at least one note");

        const double beatSeconds = 60.0 / r.bpm;
        const double totalBeats = static_cast<double>(r.bars) * r.beatsPerBar;
        std::vector<double> buf(Frames(RecipeDuration(r), rate));
        const Envelope pluck{0.01f, 0.08f, 0.6f, 0.04f};
        // Plays a track from its start again and again until the phrase is full, so a short bass
        // line repeats under a longer melody.
        auto render = [&](const std::vector<PhraseNote>& track, Waveform w, double gain) {
            if (track.empty()) return;
            double beat = 0;
            for (size_t i = 0; beat < totalBeats; i = (i + 1) % track.size()) {
                const PhraseNote& n = track[i];
                const double end = std::min(beat + n.beats, totalBeats);  // the last note is cut to the bar line
                if (n.midi >= 0) {
                    // Start and stop are both rounded from positions in the whole phrase, so one
                    // note ends on the frame where the next begins.
                    const size_t start = Frames(beat * beatSeconds, rate);
                    const size_t stop = std::min(Frames(end * beatSeconds, rate), buf.size());
                    AddNote(buf, start, stop - start, MidiToHz(n.midi), MidiToHz(n.midi), w, pluck, gain, rate);
                }
                beat = end;
            }
        };
        // The shares add up to 1 and each track sounds one note at a time, so the mix stays within
        // the phrase's volume.
        render(r.melody, r.melodyWaveform, r.volume * 0.6);
        render(r.bass, r.bassWaveform, r.volume * 0.4);
        return ToClip(buf, rate);
    }
};

}  // namespace

double RecipeDuration(const ClipRecipe& recipe) {
    struct Visitor {
        double operator()(const ToneRecipe& r) const { return r.duration; }
        double operator()(const SweepRecipe& r) const { return r.duration; }
        double operator()(const NoiseRecipe& r) const { return r.duration; }
        double operator()(const ChordRecipe& r) const {
            return r.arpeggio ? r.noteDuration * static_cast<double>(r.frequencies.size()) : r.noteDuration;
        }
        double operator()(const PhraseRecipe& r) const {
            // 4 bars of 4 beats at 120 bpm last 8 s. A tempo that is not above 0 gives 0 instead
            // of a division by zero.
            return r.bpm > 0 ? static_cast<double>(r.bars) * r.beatsPerBar * 60.0 / r.bpm : 0;
        }
    };
    return std::visit(Visitor{}, recipe);
}

std::optional<AudioClip> Synthesize(const ClipRecipe& recipe, std::string* error, int sampleRate) {
    // A named object passed to visit as an lvalue, so the error set inside the call can still be
    // read afterwards.
    Synth synth{sampleRate, {}};
    std::optional<AudioClip> clip;
    if (sampleRate < 8000 || sampleRate > 192000) synth.error = "sample rate must lie in [8000, 192000]";
    else clip = std::visit(synth, recipe);
    // Written on success too, as an empty string, so a caller's old message does not linger.
    if (error) *error = synth.error;
    return clip;
}

ClipManifest DefaultClipManifest() {
    // A bright pentatonic tune in C over root-and-fifth bass (C, A minor, F, G), four bars.
    const float e = 0.5f, q = 1, h = 2;
    PhraseRecipe music;
    music.bpm = 112;
    // Melody and bass each add up to 16 beats, so they wrap at the same point; an edit to one has
    // to keep that total for them to stay aligned.
    music.melody = {{76, q}, {79, e}, {81, e}, {79, q}, {76, q},   {74, q}, {76, e}, {74, e}, {72, h},
                    {76, q}, {79, e}, {81, e}, {84, q}, {81, q},   {79, q}, {76, e}, {74, e}, {72, h}};
    music.bass = {{48, h}, {55, h}, {45, h}, {52, h}, {41, h}, {48, h}, {43, h}, {50, h}};

    const Envelope click{0.001f, 0.02f, 0.3f, 0.02f};
    const Envelope thud{0.002f, 0.12f, 0.3f, 0.15f};
    const Envelope chime{0.003f, 0.06f, 0.5f, 0.05f};
    // The names become registry keys when the manifest is registered, and play calls have to match
    // them exactly.
    return {
        {"music_game", music},
        {"button_click", ToneRecipe{1500, 0.05f, Waveform::Square, click, 0.35f}},
        {"cant_move", SweepRecipe{320, 180, 0.2f, Waveform::Square, {0.005f, 0.05f, 0.6f, 0.08f}, 0.4f}},
        {"block_blast", NoiseRecipe{0.25f, NoiseFilter::LowPass, 2500, thud, 0.6f, 7}},
        {"rocket", SweepRecipe{300, 1400, 0.45f, Waveform::Triangle, {0.01f, 0.1f, 0.7f, 0.15f}, 0.5f}},
        {"bomb", NoiseRecipe{0.7f, NoiseFilter::LowPass, 500, {0.002f, 0.2f, 0.4f, 0.35f}, 0.8f, 11}},
        {"disco", ChordRecipe{{1046.5f, 1318.5f, 1568.0f, 2093.0f}, 0.07f, true, Waveform::Square, chime, 0.35f}},
        {"coin", ChordRecipe{{987.77f, 1318.51f}, 0.08f, true, Waveform::Square, chime, 0.3f}},
        {"win", ChordRecipe{{523.25f, 659.25f, 783.99f, 1046.5f}, 0.15f, true, Waveform::Triangle, chime, 0.5f}},
        {"lose", ChordRecipe{{392.0f, 329.63f, 261.63f}, 0.22f, true, Waveform::Triangle, chime, 0.5f}},
    };
}

}  // namespace engine
