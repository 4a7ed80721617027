#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

std::string Base64Encode(std::string_view bytes);
// Strict: rejects characters outside the alphabet, wrong padding, bad length or non-zero pad bits.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::codec
