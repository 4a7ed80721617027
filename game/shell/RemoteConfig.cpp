/*
 * Stores a received text and passes it to listeners, converted to the type of each numeric kind.
 * SetValue writes Value before it raises OnUpdated, so a handler that reads Value sees the new
 * text. The numeric constructors turn their default into text, so Value is text from the start.
 */
#include "game/shell/RemoteConfig.h"

#include <charconv>

#include "engine/codec/Text.h"

namespace Quorvel {

namespace {
// Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
// std::to_string would give "0.100000".
std::string FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}
}  // namespace

void RemoteConfig_String::SetValue(const std::string& text) {
    Value = text;
    OnUpdated.Raise(text);
}

RemoteConfig_Int::RemoteConfig_Int(std::string name, int32_t value)
    : RemoteConfig(std::move(name), std::to_string(value)) {}

void RemoteConfig_Int::SetValue(const std::string& text) {
    Value = text;
    if (auto v = engine::codec::ParseInt32(text)) OnUpdated.Raise(*v);
}

RemoteConfig_Long::RemoteConfig_Long(std::string name, int64_t value)
    : RemoteConfig(std::move(name), std::to_string(value)) {}

void RemoteConfig_Long::SetValue(const std::string& text) {
    Value = text;
    if (auto v = engine::codec::ParseInt64(text)) OnUpdated.Raise(*v);
}

RemoteConfig_Float::RemoteConfig_Float(std::string name, float value) : RemoteConfig(std::move(name), FloatText(value)) {}

void RemoteConfig_Float::SetValue(const std::string& text) {
    Value = text;
    if (auto v = engine::codec::ParseFloat(text)) OnUpdated.Raise(*v);
}

}  // namespace Quorvel
