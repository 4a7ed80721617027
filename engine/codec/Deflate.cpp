/*
 * Runs zlib's streaming calls over in-memory strings. Both directions use the same loop: refill
 * the input once the last slice is used up, offer an empty fixed-size buffer, then append what was
 * produced. Compression throws when zlib reports a stream error, whereas inflation returns nullopt
 * with a reason, since malformed input is an expected case there.
 */
#include "engine/codec/Deflate.h"

#include <stdexcept>

#include <zlib.h>

namespace engine::codec {

namespace {

// A negative value makes zlib write and expect bare deflate data without header or checksum; 15
// selects a 32 KiB window. Both directions must agree on this.
constexpr int kRawWindowBits = -15;
constexpr size_t kChunk = 64 * 1024;

// zlib counts in uInt; feed larger inputs in slices so nothing is truncated silently.
uInt Slice(size_t remaining) {
    // 1 GiB fits a 32-bit uInt, so a 2.5 GiB input goes in as slices of 1, 1 and 0.5 GiB.
    constexpr size_t kMax = 1u << 30;
    return static_cast<uInt>(remaining < kMax ? remaining : kMax);
}

std::optional<std::string> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::string DeflateRaw(std::string_view data) {
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out;
    out.reserve(deflateBound(&zs, static_cast<uLong>(data.size())));
    const auto* in = reinterpret_cast<const Bytef*>(data.data());
    size_t consumed = 0;
    char buffer[kChunk];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && consumed < data.size()) {
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = Slice(data.size() - consumed);
            consumed += zs.avail_in;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        // Finishing may be requested only once the last slice has been handed over. The call then
        // repeats with fresh buffer space until the stream ends, as the remaining output can
        // exceed one buffer. Empty input finishes from the first call.
        rc = deflate(&zs, consumed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            throw std::runtime_error("deflate failed");
        }
        out.append(buffer, sizeof buffer - zs.avail_out);
    }
    deflateEnd(&zs);
    return out;
}

std::optional<std::string> InflateRaw(std::string_view data, size_t maxOutput, std::string* error) {
    z_stream zs{};
    if (inflateInit2(&zs, kRawWindowBits) != Z_OK) return Fail(error, "inflateInit2 failed");
    const auto* in = reinterpret_cast<const Bytef*>(data.data());
    size_t consumed = 0;
    std::string out;
    char buffer[kChunk];
    std::optional<std::string> result;
    for (;;) {
        if (zs.avail_in == 0 && consumed < data.size()) {
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = Slice(data.size() - consumed);
            consumed += zs.avail_in;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof buffer - zs.avail_out;
        // Checked before appending, so the result never grows past the limit and an oversized
        // stream is abandoned within one buffer of it. Output of exactly maxOutput bytes is
        // accepted.
        if (out.size() + produced > maxOutput) {
            result = Fail(error, "inflated data is larger than the limit");
            break;
        }
        out.append(buffer, produced);
        if (rc == Z_STREAM_END) {
            // Leftovers can sit in two places: unread bytes of the current slice, or later slices
            // not yet handed to zlib.
            if (zs.avail_in != 0 || consumed != data.size())
                result = Fail(error, "trailing data after the end of the stream");
            else
                result = std::move(out);
            break;
        }
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) {
            result = Fail(error, "corrupt stream");
            break;
        }
        if (rc == Z_MEM_ERROR) {
            result = Fail(error, "out of memory");
            break;
        }
        // No progress possible: every byte was read and the stream has not ended.
        if (rc == Z_BUF_ERROR) {
            result = Fail(error, "truncated stream");
            break;
        }
    }
    // Every outcome leaves the loop by break, so this one call releases the zlib state for all of
    // them.
    inflateEnd(&zs);
    return result;
}

}  // namespace engine::codec
