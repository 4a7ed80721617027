#pragma once
// UTF-8 validation and strict decimal parsing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::codec {

bool IsValidUtf8(std::string_view text);
// Whole text must be an optional '-' (or '+') and decimal digits, within range; no spaces.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Plain decimal with optional fraction and exponent; finite results only.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine::codec
