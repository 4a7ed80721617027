/*
 * Turns the "redeem" section into a table of campaigns and answers submitted codes from it. Answer
 * looks the code up, refuses ended campaigns, then reads and rewrites the account's list of used
 * codes through the store. That list alone does not refuse a repeat: the account's cloud copy is
 * consulted as well, and the derived redeem id ties the two files together.
 */
#include "sdk/standin/StandinRedeem.h"

#include <algorithm>

#include "engine/codec/Sha256.h"

namespace YaravoSDK::Standin {

namespace {

using Json = nlohmann::ordered_json;

Json Rejected(const char* message) { return Json{{"ok", false}, {"errorCode", "SERVER_REJECTED"}, {"message", message}}; }

// Whether the game has saved the grant of this redeem: its cloud copy lists the id as processed.
bool IsProcessedInCloudCopy(const StandinStore& store, const std::string& userId, const std::string& redeemId) {
    // A cloud copy that is missing or does not parse counts as an empty object, so the id reads as
    // not processed and Answer repeats the success.
    const Json copy = store.ReadJson(StandinStore::AccountFile(userId, "cloud.json")).value_or(Json::object());
    if (!copy.is_object()) return false;
    auto list = copy.find("processedRedeems");
    if (list == copy.end() || !list->is_array()) return false;
    return std::find(list->begin(), list->end(), Json(redeemId)) != list->end();
}

}  // namespace

// Without the section, out keeps its defaults and the result is true. Fields are written as they
// are read, so after a failure out may hold part of the section; StandinSettings::Parse then
// returns nothing at all.
bool StandinRedeemSettings::Parse(const Json& section, StandinRedeemSettings& out, std::string& error) {
    auto r = section.find("redeem");
    if (r == section.end()) return true;
    if (!r->is_object()) {
        error = "\"redeem\" must be an object";
        return false;
    }
    auto flag = [&](const char* key, bool& v) {
        auto it = r->find(key);
        if (it == r->end()) return true;
        // The comma operator sets error first and then yields false as the result.
        if (!it->is_boolean()) return error = std::string("\"redeem.") + key + "\" must be a boolean", false;
        v = it->get<bool>();
        return true;
    };
    auto count = [&](const char* key, int64_t& v) {
        auto it = r->find(key);
        if (it == r->end()) return true;
        if (!it->is_number_integer() || it->get<int64_t>() < 0)
            return error = std::string("\"redeem.") + key + "\" must be a whole number, not negative", false;
        v = it->get<int64_t>();
        return true;
    };
    if (!flag("authFailOnce", out.authFailOnce) || !flag("echoResult", out.echoResult) ||
        !count("networkErrors", out.networkErrors) || !count("delayMs", out.delayMs))
        return false;
    if (auto c = r->find("codes"); c != r->end()) {
        if (!c->is_object()) return error = "\"redeem.codes\" must be an object", false;
        for (auto it = c->begin(); it != c->end(); ++it) {
            if (!it->is_object()) return error = "\"redeem.codes." + it.key() + "\" must be an object", false;
            Campaign campaign;
            // An absent reward leaves the field null, which Answer reads as no reward. A null
            // written out in the settings is refused, because only an object passes.
            if (auto reward = it->find("reward"); reward != it->end()) {
                if (!reward->is_object()) return error = "\"redeem.codes." + it.key() + ".reward\" must be an object", false;
                campaign.reward = *reward;
            }
            if (auto state = it->find("state"); state != it->end()) {
                if (!state->is_string() || (*state != "open" && *state != "expired" && *state != "closed"))
                    return error = "\"redeem.codes." + it.key() + ".state\" must be open, expired or closed", false;
                campaign.state = state->get<std::string>();
            }
            out.codes[it.key()] = std::move(campaign);
        }
    }
    return true;
}

std::string StandinRedeem::RedeemId(const std::string& userId, const std::string& code) {
    // The line break keeps the two parts apart: without it, user "ab" with code "c" and user "a"
    // with code "bc" would hash the same text.
    const std::string digest = engine::codec::Sha256Hex(userId + '\n' + code);
    return "rd-" + digest.substr(0, 24);
}

Json StandinRedeem::Answer(const StandinStore& store, const StandinRedeemSettings& settings, const std::string& userId,
                           const std::string& code, std::string* writeError) {
    auto campaign = settings.codes.find(code);
    if (campaign == settings.codes.end()) return Json{{"ok", false}, {"errorCode", "REDEEM_INVALID_CODE"}};
    // The state is checked before past use, so a code from an ended campaign is refused even when
    // its earlier success was never saved by the game.
    if (campaign->second.state == "expired") return Rejected("This code has expired");
    if (campaign->second.state == "closed") return Rejected("Event closed");

    const std::string redeemId = RedeemId(userId, code);
    Json success{{"ok", true}, {"redeem_id", redeemId}};
    if (!campaign->second.reward.is_null()) success["reward"] = campaign->second.reward;
    success["message"] = "";

    const auto file = StandinStore::AccountFile(userId, "redeems.json");
    Json used = store.ReadJson(file).value_or(Json::object());
    // Indexing a missing "codes" adds a null, so the array test covers that case too. The object
    // test must come first, since indexing a JSON array by key throws.
    if (!used.is_object() || !used["codes"].is_array()) used = Json{{"codes", Json::array()}};
    // A repeat returns from this loop, so the code is not added again and the file stays as it is.
    for (const Json& c : used["codes"])
        if (c == code) return IsProcessedInCloudCopy(store, userId, redeemId) ? Rejected("You have reached the usage limit") : success;
    used["codes"].push_back(code);
    // Not recorded means not granted: the server answers the failure the game would see.
    if (!store.WriteJson(file, used, writeError)) return Json{{"ok", false}, {"errorCode", "NETWORK_ERROR"}, {"message", "server error"}};
    return success;
}

}  // namespace YaravoSDK::Standin
