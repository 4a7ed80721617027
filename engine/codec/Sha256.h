#pragma once
// SHA-256 over bytes (OpenSSL's libcrypto), as raw digest or lower-case hexadecimal.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::codec {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// The first `bytes` bytes of a digest as lower-case hexadecimal (2 digits per byte).
std::string HexPrefix(const Sha256Digest& digest, size_t bytes);

}  // namespace engine::codec
