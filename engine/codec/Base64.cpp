/*
 * Converts three bytes to four characters and back, packing each group through a 24-bit integer.
 * The encoder pads a short last group, and the decoder accepts only text the encoder could have
 * produced, so each byte string has exactly one valid form. The decode table is built from the
 * encoding alphabet at compile time, which keeps the two in step.
 */
#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine::codec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Going through unsigned char stops bytes of 0x80 and above from sign-extending over their
    // neighbours in the packed value.
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero: the single byte "M" (0x4D) packs to 0x4D0000 and becomes
        // "TQ==".
        uint32_t n = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        size_t digits = last ? 4 - pad : 4;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < digits) {
                v = kDecode[static_cast<unsigned char>(text[i + k])];
                if (v < 0) return std::nullopt;  // outside the alphabet, or '=' before the end
            }
            // Padding shifts in zeros, so the bytes keep their fixed places. "TQ==" gives 0x4D0000
            // and one byte, while "TR==" gives 0x4D1000 and is refused below.
            n = n << 6 | static_cast<uint32_t>(v);
        }
        out += static_cast<char>(n >> 16 & 0xFF);
        if (digits >= 3) out += static_cast<char>(n >> 8 & 0xFF);
        if (digits == 4) out += static_cast<char>(n & 0xFF);
        // The bits below the last whole byte must be zero, or two texts would decode alike.
        if (digits == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        if (digits == 3 && (n & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace engine::codec
