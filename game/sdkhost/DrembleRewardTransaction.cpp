/*
 * Makes a list of rewards all or nothing by journalling the old state first. TryApply checks the
 * list, stores a snapshot of three preference keys under the transaction's journal key and grants
 * line by line, putting the snapshot back on a failure. On success the journal stays until Commit,
 * and the caller must record the key as processed between the two. RecoverLeftoverJournals relies
 * on that order: a journal whose key is processed is dropped, and the others are rolled back.
 */
#include "game/sdkhost/DrembleRewardTransaction.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleRewardCatalog.h"
#include "game/sdkhost/DrembleRewardId.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/QuorvelGameConfigUpdater.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

namespace {

using Json = nlohmann::ordered_json;

std::string JournalKey(const std::string& transactionKey) {
    return DrembleRewardTransaction::PendingPrefix + transactionKey;
}

}  // namespace

// Each value travels with a flag, so a key that did not exist is told apart from one holding an
// empty string.
std::string DrembleRewardTransaction::StateSnapshot::ToJson() const {
    Json j = {{"HasResources", HasResources}, {"Resources", Resources},         {"HasMembership", HasMembership},
              {"Membership", Membership},     {"HasInfiniteHeart", HasInfiniteHeart}, {"InfiniteHeart", InfiniteHeart}};
    return j.dump();
}

std::optional<DrembleRewardTransaction::StateSnapshot> DrembleRewardTransaction::StateSnapshot::FromJson(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    StateSnapshot s;
    // A missing or mistyped field reads as false or empty, and Restore takes a false flag to mean
    // that the key was absent.
    auto flag = [&](const char* k) { return j.contains(k) && j[k].is_boolean() && j[k].get<bool>(); };
    auto str = [&](const char* k) { return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string(); };
    s.HasResources = flag("HasResources");
    s.Resources = str("Resources");
    s.HasMembership = flag("HasMembership");
    s.Membership = str("Membership");
    s.HasInfiniteHeart = flag("HasInfiniteHeart");
    s.InfiniteHeart = str("InfiniteHeart");
    return s;
}

// Looks at the whole list before anything is written, so coins followed by an unknown id are
// refused without granting the coins. An empty list passes.
bool DrembleRewardTransaction::CanApply(const Entries* entries, std::string& error) {
    if (!entries) {
        error = "奖励列表为空";
        return false;
    }
    for (const auto& e : *entries) {
        if (e.Count <= 0 || !DrembleRewardCatalog::IsKnownItemId(e.ItemId)) {
            error = "奖励定义非法";
            return false;
        }
        // Ids up to 1000 are wallet resources and need just the wallet; the passes, 1001 and 1002,
        // also need the home controller and the config updater.
        if (e.ItemId <= 1000 && !ResourceManager::Instance()) {
            error = "资源系统未就绪";
            return false;
        }
        if (e.ItemId == DrembleRewardId::GoldenMembership || e.ItemId == DrembleRewardId::SpecialMembership) {
            const bool home = SdkHostHooks::HomeControllerExists && SdkHostHooks::HomeControllerExists();
            if (!ResourceManager::Instance() || !home || !QuorvelGameConfigUpdater::Instance()) {
                error = "会员系统未就绪";
                return false;
            }
        }
    }
    return true;
}

// The caller must have ruled out a key already processed, as ProcessPurchase does: a journal found
// here is taken as an unfinished grant and undone.
bool DrembleRewardTransaction::TryApply(const std::string& transactionKey, const Entries* entries, std::string& error) {
    error.clear();
    if (transactionKey.empty()) {
        error = "缺少交易键";
        return false;
    }
    if (!CanApply(entries, error)) return false;
    const std::string journal = JournalKey(transactionKey);
    // An earlier attempt under this key was cut short: undo it before granting afresh.
    if (PlayerPrefsHelper::HasKey(journal)) Restore(journal);
    // Saved before the first grant, so a process ended halfway can be undone. With 500 coins and a
    // grant of 100 cut short at 600, the restore above goes back to 500, this records 500, and the
    // retry ends at 600, not 700.
    SaveSnapshot(journal);
    try {
        for (const auto& e : *entries) {
            if (!DrembleRewardCatalog::ApplyReward(e.ItemId, e.Count)) {
                error = "奖励落地失败，itemId=" + std::to_string(e.ItemId);
                Restore(journal);
                return false;
            }
        }
    } catch (const std::exception& ex) {
        error = std::string("奖励落地异常：") + ex.what();
        Restore(journal);
        return false;
    }
    return true;
}

void DrembleRewardTransaction::Commit(const std::string& transactionKey) {
    if (transactionKey.empty()) return;
    const std::string journal = JournalKey(transactionKey);
    // The SDK is told of the delivery right after this: the grant and its commit must outlast a
    // power cut, not only a killed process.
    PlayerPrefsHelper::Batch durable(engine::Durability::PowerCut);
    if (PlayerPrefsHelper::HasKey(journal)) PlayerPrefsHelper::DeleteKey(journal);
    PlayerPrefsHelper::ForceSave();
}

// Does not look up whether the key is processed; the caller must know it, since without the
// journal the grant can no longer be undone.
void DrembleRewardTransaction::DiscardIfCommitted(const std::string& transactionKey) {
    if (transactionKey.empty()) return;
    const std::string journal = JournalKey(transactionKey);
    if (!PlayerPrefsHelper::HasKey(journal)) return;
    PlayerPrefsHelper::DeleteKey(journal);
    PlayerPrefsHelper::ForceSave();
}

// Returns copies of the keys, so the recovery loop can delete journals while it walks the list. An
// entry that is the bare prefix has no transaction key and is skipped.
std::vector<std::string> DrembleRewardTransaction::PendingKeys() {
    std::vector<std::string> keys;
    const std::string prefix = PendingPrefix;
    const Json& prefs = PlayerPrefsHelper::prefs();
    if (!prefs.is_object()) return keys;
    for (auto it = prefs.begin(); it != prefs.end(); ++it)
        if (it.key().size() > prefix.size() && it.key().compare(0, prefix.size(), prefix) == 0)
            keys.push_back(it.key().substr(prefix.size()));
    return keys;
}

int DrembleRewardTransaction::RecoverLeftoverJournals() {
    // Without both lookups a delivered grant cannot be told from an unfinished one, so the
    // journals are left for a later call.
    if (!SdkHostHooks::IsTransactionProcessed || !SdkHostHooks::IsRedeemProcessed) return 0;
    int handled = 0;
    for (const std::string& key : PendingKeys()) {
        const std::string redeem = RedeemKeyPrefix;
        const bool isRedeem = key.compare(0, redeem.size(), redeem) == 0;
        // The redeem lookup takes the key without its redeem prefix, while the journal is still
        // found by the full key.
        const bool processed = isRedeem ? SdkHostHooks::IsRedeemProcessed(key.substr(redeem.size()))
                                        : SdkHostHooks::IsTransactionProcessed(key);
        // A processed grant lacks only its commit; anything else never happened.
        if (processed) DiscardIfCommitted(key);
        else Restore(JournalKey(key));
        ++handled;
    }
    return handled;
}

// A reward stored under a key other than these three needs its own pair here, in the JSON and in
// Restore to be undone.
void DrembleRewardTransaction::SaveSnapshot(const std::string& journalKey) {
    StateSnapshot s;
    s.HasResources = PlayerPrefsHelper::HasKey(Game_Config::SaveResourceKey);
    if (s.HasResources) s.Resources = PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey);
    s.HasMembership = PlayerPrefsHelper::HasKey(Game_Config::MembershipPassKey);
    if (s.HasMembership) s.Membership = PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey);
    s.HasInfiniteHeart = PlayerPrefsHelper::HasKey(Game_Config::InfiniteHeartExpireTimeKey);
    if (s.HasInfiniteHeart) s.InfiniteHeart = PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey);
    PlayerPrefsHelper::SetString(journalKey, s.ToJson());
    PlayerPrefsHelper::ForceSave();
}

void DrembleRewardTransaction::RestoreKey(const std::string& key, bool exists, const std::string& value) {
    if (exists) PlayerPrefsHelper::SetString(key, value);
    else if (PlayerPrefsHelper::HasKey(key)) PlayerPrefsHelper::DeleteKey(key);
}

void DrembleRewardTransaction::Restore(const std::string& journalKey) {
    try {
        if (!PlayerPrefsHelper::HasKey(journalKey)) return;
        auto s = StateSnapshot::FromJson(PlayerPrefsHelper::GetString(journalKey));
        // Thrown before any key is touched, so an unreadable journal changes nothing here and
        // stays in place.
        if (!s) throw std::runtime_error("the journal " + journalKey + " is unreadable");
        // The journal goes last, so a restore cut short is simply done again.
        RestoreKey(Game_Config::SaveResourceKey, s->HasResources, s->Resources);
        RestoreKey(Game_Config::MembershipPassKey, s->HasMembership, s->Membership);
        RestoreKey(Game_Config::InfiniteHeartExpireTimeKey, s->HasInfiniteHeart, s->InfiniteHeart);
        PlayerPrefsHelper::DeleteKey(journalKey);
        PlayerPrefsHelper::ForceSave();
        if (ResourceManager* wallet = ResourceManager::Instance()) wallet->InitResources();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[RewardTransaction] 恢复奖励快照失败：") + e.what());
    }
}

}  // namespace Quorvel
