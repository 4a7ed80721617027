/*
 * Builds one validated settings value from the configuration text and an optional scenario. The
 * scenario is merged into a copy of the "standin" section before anything is read, so overrides
 * pass the same checks as the base text. Typed reads come first, then range and outcome checks,
 * then the nested documents and products, which rely on the earlier reads having proved their
 * groups to be objects. The first problem found sets error and ends the parse with no settings.
 */
#include "sdk/standin/StandinSettings.h"

#include "sdk/standin/StandinStore.h"

namespace YaravoSDK::Standin {

namespace {

using Json = nlohmann::ordered_json;

// Reads section[key] into out when present; false (with error) when it has the wrong type.
template <class T>
bool Read(const Json& section, const char* group, const char* key, T& out, std::string& error) {
    // With a null group the key is looked up in the section itself. A missing group or key returns
    // true and leaves out alone, which is how the defaults in StandinSettings survive.
    const Json* g = &section;
    if (group) {
        auto it = section.find(group);
        if (it == section.end()) return true;
        if (!it->is_object()) {
            error = std::string("\"") + group + "\" must be an object";
            return false;
        }
        g = &*it;
    }
    auto it = g->find(key);
    if (it == g->end()) return true;
    // The type is tested before conversion because get would turn 1.5 or true into an integer
    // without complaint, and would throw for a number read as a string. So 30 fits an integer
    // setting, while 30.0 and "30" do not.
    const bool fits = [&] {
        if constexpr (std::is_same_v<T, bool>) return it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>) return it->is_string();
        else return it->is_number_integer();
    }();
    if (!fits) {
        error = std::string("\"") + (group ? std::string(group) + "." : "") + key + "\" has the wrong type";
        return false;
    }
    out = it->template get<T>();
    return true;
}

// The match is exact and case-sensitive: "Success" is not "success".
bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (v == a) return true;
    return false;
}

}  // namespace

std::optional<StandinSettings> StandinSettings::Parse(std::string_view configJson,
                                                      const std::optional<std::string>& scenarioJson, std::string& error) {
    // The false argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported through error.
    Json config = Json::parse(configJson, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        error = "the configuration is not a JSON object";
        return std::nullopt;
    }
    auto sectionIt = config.find("standin");
    if (sectionIt == config.end() || !sectionIt->is_object()) {
        error = "the configuration has no \"standin\" object";
        return std::nullopt;
    }
    Json section = *sectionIt;
    if (scenarioJson) {
        Json scenario = Json::parse(*scenarioJson, nullptr, false);
        if (scenario.is_discarded() || !scenario.is_object()) {
            error = "the scenario is not a JSON object";
            return std::nullopt;
        }
        // A merge patch goes into nested objects: {"billing": {"outcome": "cancel"}} changes the
        // outcome and keeps the products. An array replaces the old one whole, and a null removes
        // the key, which brings back the default. The scenario holds the groups directly, with no
        // "standin" object around them.
        section.merge_patch(scenario);
    }

    StandinSettings s;
    // The && chain stops at the first failure, so error describes the earliest bad setting in this
    // order and later reads cannot overwrite it. A new setting needs its own Read here, or its key
    // is silently ignored.
    bool ok = Read(section, "account", "userId", s.userId, error) &&
              Read(section, "account", "displayName", s.displayName, error) &&
              Read(section, "bootstrap", "stageDelayMs", s.stageDelayMs, error) &&
              Read(section, "bootstrap", "blockCode", s.blockCode, error) &&
              Read(section, "bootstrap", "blockRetryable", s.blockRetryable, error) &&
              Read(section, "bootstrap", "blockMessage", s.blockMessage, error) &&
              Read(section, "bootstrap", "blockMessageKey", s.blockMessageKey, error) &&
              Read(section, "terms", "policySetId", s.policySetId, error) &&
              Read(section, "terms", "autoAccept", s.termsAutoAccept, error) &&
              Read(section, "terms", "decline", s.termsDecline, error) &&
              Read(section, "login", "silent", s.loginSilent, error) &&
              Read(section, "login", "interactive", s.loginInteractive, error) &&
              Read(section, "login", "interactiveAuto", s.loginInteractiveAuto, error) &&
              Read(section, "ui", "builtinUi", s.builtinUi, error) &&
              Read(section, "billing", "enabled", s.billingEnabled, error) &&
              Read(section, "billing", "recoveryBackoffMs", s.recoveryBackoffMs, error) &&
              Read(section, "billing", "outcome", s.purchaseOutcome, error) &&
              Read(section, "billing", "startFailCode", s.startFailCode, error) &&
              Read(section, "billing", "startFailMessage", s.startFailMessage, error) &&
              Read(section, "billing", "notice", s.purchaseNotice, error) &&
              Read(section, "billing", "pendingDelayMs", s.pendingDelayMs, error) &&
              Read(section, "billing", "serverGrantEcho", s.serverGrantEcho, error) &&
              Read(section, "cloud", "debounceMs", s.cloudDebounceMs, error) &&
              Read(section, "cloud", "loadFails", s.cloudLoadFails, error) &&
              Read(section, "cloud", "failSaves", s.cloudFailSaves, error) &&
              Read(section, "failures", "initializeThrows", s.initializeThrows, error) &&
              Read(section, "failures", "startPurchaseThrows", s.startPurchaseThrows, error) &&
              Read(section, "failures", "signOut", s.signOutSucceeds, error) &&
              Read(section, "telemetry", "file", s.telemetryFile, error) &&
              StandinRedeemSettings::Parse(section, s.redeem, error);
    if (!ok) return std::nullopt;

    // This also enforces that the id is present: userId has no default, and the empty string fails
    // the check. The id must be valid here because it becomes part of the account's file paths.
    if (!StandinStore::IsValidUserId(s.userId)) {
        error = "\"account.userId\" is required: 1 to 64 letters, digits, '-' or '_'";
        return std::nullopt;
    }
    // pendingDelayMs is left out because -1 has a meaning there; it has its own check next. The
    // redeem numbers were already checked by their own Parse.
    if (s.stageDelayMs < 0 || s.cloudDebounceMs < 0 || s.recoveryBackoffMs < 0 || s.cloudLoadFails < 0 ||
        s.cloudFailSaves < 0) {
        error = "delays and failure counts cannot be negative";
        return std::nullopt;
    }
    if (s.pendingDelayMs < -1) {
        error = "\"billing.pendingDelayMs\" is -1 (wait for the test hook) or a delay";
        return std::nullopt;
    }
    // Outcomes are plain strings, so a misspelt one is caught here and not at the first purchase
    // or sign-in. A new outcome must be added to these lists before a configuration can name it.
    if (!OneOf(s.purchaseOutcome, {"success", "cancel", "start_failed", "pending"})) {
        error = "\"billing.outcome\" names an unknown outcome";
        return std::nullopt;
    }
    if (!OneOf(s.loginSilent, {"success", "interactive_required", "failed"}) ||
        !OneOf(s.loginInteractive, {"success", "canceled", "failed"})) {
        error = "\"login.silent\" or \"login.interactive\" names an unknown outcome";
        return std::nullopt;
    }
    // "terms" is known to be an object by now, since the reads above fail for any other type.
    // Without "documents" the list stays an empty array.
    if (auto t = section.find("terms"); t != section.end() && t->contains("documents")) {
        if (!(*t)["documents"].is_array()) {
            error = "\"terms.documents\" must be an array";
            return std::nullopt;
        }
        s.documents = (*t)["documents"];
    }
    if (auto b = section.find("billing"); b != section.end() && b->contains("products")) {
        const Json& products = (*b)["products"];
        if (!products.is_object()) {
            error = "\"billing.products\" must be an object";
            return std::nullopt;
        }
        for (auto it = products.begin(); it != products.end(); ++it) {
            std::string price;
            // The price is lenient where the reward is strict: a missing or non-text price becomes
            // an empty string, and the product is still listed.
            if (it->is_object() && it->contains("price") && (*it)["price"].is_string()) price = (*it)["price"];
            s.productPrices[it.key()] = price;
            if (it->is_object() && it->contains("reward")) {
                const Json& reward = (*it)["reward"];
                // Never a JSON null: a product without a server reward sends none.
                if (!reward.is_object()) {
                    error = "\"billing.products." + it.key() + ".reward\" must be an object";
                    return std::nullopt;
                }
                // The reward is kept as compact JSON text. A product without one gets no entry in
                // productRewards, so a lookup can tell "no reward" from an empty object, which is
                // stored as {}.
                s.productRewards[it.key()] = reward.dump();
            }
        }
    }
    return s;
}

}  // namespace YaravoSDK::Standin
