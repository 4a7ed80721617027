#pragma once
// Raw DEFLATE (no zlib or gzip header), as the save format uses.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

// Compresses at level 9 with window bits -15.
std::string DeflateRaw(std::string_view data);
// Inflates a raw DEFLATE stream; nullopt for a corrupt or truncated stream, trailing garbage,
// or output larger than maxOutput bytes. When error is given it receives the reason.
std::optional<std::string> InflateRaw(std::string_view data, size_t maxOutput = 64u << 20,
                                      std::string* error = nullptr);

}  // namespace engine::codec
