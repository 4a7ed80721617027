/*
 * Computes SHA-256 in one libcrypto call and renders digests as lower-case hex. The full-length
 * text is the prefix routine asked for all 32 bytes, so both share one encoder.
 */
#include "engine/codec/Sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace engine::codec {

Sha256Digest Sha256(std::string_view bytes) {
    Sha256Digest out{};
    unsigned int length = 0;
    // The one-shot digest allocates nothing we keep; it fails only when the library cannot run.
    if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) || length != out.size())
        throw std::runtime_error("SHA-256 is not available");
    return out;
}

std::string HexPrefix(const Sha256Digest& digest, size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Asking for more bytes than the digest holds gives the whole digest.
    bytes = std::min(bytes, digest.size());
    std::string out;
    out.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; ++i) {
        // High nibble first: byte 0x0A becomes "0a", keeping its zero.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Sha256Hex(std::string_view bytes) { return HexPrefix(Sha256(bytes), 32); }

}  // namespace engine::codec
