/*
 * Filters telemetry events before they reach the SDK. Track checks the name, parses the properties
 * text, looks at its top-level field names and only then sends it on in compact form. A single bad
 * field drops the whole event; nothing is stripped out to save the rest.
 */
#include "game/sdkhost/DrembleTelemetry.h"

#include <array>
#include <regex>

#include "engine/platform/Log.h"
#include "sdk/JSONObject.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

namespace {

using Json = nlohmann::ordered_json;

// The size must match the list: one entry too many does not compile, and one too few leaves an
// empty entry that would match an empty field name. Whole names are compared, so "User_ID" is
// refused while "token_count" passes.
constexpr std::array<std::string_view, 39> kForbiddenKeys = {
    "app_secret",    "appsecret",     "event_key",   "eventkey",     "token",          "id_token",
    "idtoken",       "access_token",  "refresh_token", "purchase_token", "purchasetoken", "signature",
    "authorization", "password",      "passwd",      "email",        "phone",          "address",
    "full_address",  "advertising_id", "advertisingid", "android_id", "androidid",     "adid",
    "full_order_id", "fullorderid",   "order_id",    "orderid",      "cloud_save",     "cloudsave",
    "snapshot",      "cloud_data",    "jwt",         "user_id",      "userid",         "display_name",
    "displayname",   "secret",        "key"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// One letter plus at most 63 further characters gives a limit of 64; "level_2" passes, "2_level"
// does not.
bool DrembleTelemetry::IsValidEventName(std::string_view name) {
    static const std::regex pattern(EventNamePattern);
    return !name.empty() && std::regex_match(name.begin(), name.end(), pattern);
}

bool DrembleTelemetry::IsForbiddenKey(std::string_view key) {
    for (std::string_view k : kForbiddenKeys)
        if (EqualsIgnoringCase(k, key)) return true;
    return false;
}

// Checks no field names; that happens when Track parses the text again.
std::string DrembleTelemetry::BuildProperties(const Json& properties) {
    if (properties.is_null()) return "{}";
    return YaravoSDK::CompactJson(properties);
}

bool DrembleTelemetry::Track(const std::string& name, const std::string& propertiesJson) {
    if (!IsValidEventName(name)) {
        engine::Log::Warning("[DrembleTelemetry] 事件名非法，已丢弃: '" + name + "'");
        return false;
    }
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so is refused below, as is an array such as "[1]".
    Json properties = propertiesJson.empty() ? Json::object() : Json::parse(propertiesJson, nullptr, false);
    bool ok = properties.is_object();
    if (ok)
        for (auto it = properties.begin(); it != properties.end(); ++it)
            if (IsForbiddenKey(it.key())) ok = false;
    if (!ok) {
        engine::Log::Warning("[DrembleTelemetry] 事件属性含敏感字段，已丢弃: '" + name + "'");
        return false;
    }
    // Serialising sits inside the try as well, so a standard exception from either call ends as
    // false.
    try {
        YaravoSDK::YaravoSdkKelm::TrackEvent(name, YaravoSDK::CompactJson(properties));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[DrembleTelemetry] 上报失败（不阻断业务）: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace Quorvel
