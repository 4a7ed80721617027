// Throughput of the save-format codecs on a save-sized payload.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Deflate.h"
#include "engine/codec/Text.h"

namespace {

// JSON-like text compresses like a real save; pure noise would only measure stored blocks.
std::string SaveLikeText(size_t size) {
    // The fixed seed gives a build the same text on every run, so timings compare like with like.
    std::mt19937 rng(5);
    std::string s;
    while (s.size() < size)
        s += "{\"level\":" + std::to_string(rng() % 2000) + ",\"stars\":" + std::to_string(rng() % 4) +
             ",\"coins\":" + std::to_string(rng() % 100000) + "},";
    // The loop overshoots by up to one record; cutting back makes the length exactly size, which
    // the byte counts below rely on.
    s.resize(size);
    return s;
}

void BM_DeflateRaw(benchmark::State& state) {
    const std::string text = SaveLikeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::codec::DeflateRaw(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DeflateRaw)->Arg(16 << 10)->Arg(1 << 20);

void BM_InflateRaw(benchmark::State& state) {
    // Packing happens before the timed loop, so only inflation is measured.
    const std::string packed = engine::codec::DeflateRaw(SaveLikeText(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(engine::codec::InflateRaw(packed));
    // Counts the unpacked size, not packed.size(), so the rate compares directly with
    // BM_DeflateRaw.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_InflateRaw)->Arg(16 << 10)->Arg(1 << 20);

void BM_Base64RoundTrip(benchmark::State& state) {
    const std::string bytes = engine::codec::DeflateRaw(SaveLikeText(1 << 20));
    for (auto _ : state) benchmark::DoNotOptimize(engine::codec::Base64Decode(engine::codec::Base64Encode(bytes)));
    // Each iteration encodes and decodes, but the raw bytes count once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64RoundTrip);

void BM_Utf8Validate(benchmark::State& state) {
    // Whole phrases are appended and never cut, so no two-, three- or four-byte sequence is split
    // and the validator must read to the end. The text may pass 1048576 bytes, hence text.size()
    // below.
    std::string text;
    while (text.size() < (1 << 20)) text += "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x89 plain ascii words ";
    for (auto _ : state) benchmark::DoNotOptimize(engine::codec::IsValidUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8Validate);

}  // namespace

BENCHMARK_MAIN();
