#pragma once
// The single gate for every telemetry event of the game. A name must be a short lower-case
// identifier and the properties a flat JSON object without any field that could carry a secret or
// a personal value (tokens, keys, ids of people or orders, the cloud copy). A refused or failed
// event is dropped with a warning; the caller never sees an exception.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quorvel {

class DrembleTelemetry {
public:
    static constexpr const char* EventNamePattern = "^[a-z][a-z0-9_]{0,63}$";

    // True when the event was handed to the SDK.
    static bool Track(const std::string& name, const std::string& propertiesJson);
    // Compact JSON of the properties, "{}" for none.
    static std::string BuildProperties(const nlohmann::ordered_json& properties);

    static bool IsValidEventName(std::string_view name);
    // Compared ignoring letter case; only top-level field names are looked at.
    static bool IsForbiddenKey(std::string_view key);
};

}  // namespace Quorvel
