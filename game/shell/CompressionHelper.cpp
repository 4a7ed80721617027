/*
 * Chains the engine's raw DEFLATE, Base64 and UTF-8 checks into three encode and decode pairs. The
 * pairs nest the steps differently, so data must be read back by the partner of the call that
 * wrote it.
 */
#include "game/shell/CompressionHelper.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Deflate.h"
#include "engine/codec/Text.h"

namespace Quorvel {

std::string CompressionHelper::CompressString(std::string_view text) {
    return engine::codec::Base64Encode(ZipStr(text));
}

std::optional<std::string> CompressionHelper::DecompressString(std::string_view text) {
    auto bytes = engine::codec::Base64Decode(text);
    if (!bytes) return std::nullopt;
    return UnZipStr(*bytes);
}

std::string CompressionHelper::ZipStr(std::string_view text) { return engine::codec::DeflateRaw(text); }

std::optional<std::string> CompressionHelper::UnZipStr(std::string_view bytes) {
    auto text = engine::codec::InflateRaw(bytes);
    // Inflating can succeed on bytes that are not text, hence the second check.
    if (!text || !engine::codec::IsValidUtf8(*text)) return std::nullopt;
    return text;
}

std::string CompressionHelper::Compress(std::string_view bytes) {
    // Base64 goes inside the DEFLATE stream here, the reverse of CompressString, so the result is
    // binary.
    return engine::codec::DeflateRaw(engine::codec::Base64Encode(bytes));
}

std::optional<std::string> CompressionHelper::Decompress(std::string_view bytes) {
    auto text = engine::codec::InflateRaw(bytes);
    if (!text) return std::nullopt;
    return engine::codec::Base64Decode(*text);
}

}  // namespace Quorvel
