#pragma once
// JSON through nlohmann, with typed reads that never throw.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::codec {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// nullopt on a syntax error (never throws). When error is given it receives the parser's message.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr);

// Typed reads of j[key]: nullopt when j is not an object, the key is missing or of another type.
// Integers must be integral and within range (a float like 3.0 counts; 3.5 does not).
std::optional<int32_t> ReadInt32(const Json& j, std::string_view key);
std::optional<int64_t> ReadInt64(const Json& j, std::string_view key);
std::optional<double> ReadNumber(const Json& j, std::string_view key);
std::optional<bool> ReadBool(const Json& j, std::string_view key);
std::optional<std::string> ReadString(const Json& j, std::string_view key);
const Json* ReadArray(const Json& j, std::string_view key);
const Json* ReadObject(const Json& j, std::string_view key);

}  // namespace engine::codec
