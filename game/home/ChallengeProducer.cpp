/*
 * Creates, counts, stores and pays the timed challenges. Awake loads the stored list, drops what
 * ended incomplete and offers each family the chance to add a challenge. After that the match
 * hooks feed counts through AddTo, and GetChallengeReward pays a prize and removes its record.
 * ActiveChallenges is the working list in memory; the changes made to it here raise
 * OnChallengsChanges and store the list as a whole. The wallet has to exist before Awake, since
 * the player's level comes from it.
 */
#include "game/home/ChallengeProducer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/codec/Json.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/home/GameManager.h"
#include "game/match/MatchHooks.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {

namespace {
// The home's coin fly-in; without the home controller or its effect only the effect is skipped.
EarnEffect* CoinEffect() {
    GameManager* home = GameManager::Instance();
    return home ? home->CoinEarnEffect.get() : nullptr;
}
}  // namespace

using engine::Log;
using engine::codec::Json;
using engine::codec::OrderedJson;
using Challenge = ChallengeProducer::Challenge;
using ChallengeInfo = ChallengeProducer::ChallengeInfo;
using ChallengeType = ChallengeProducer::ChallengeType;

namespace {

// These key names and enum numbers are the stored format. FromJson reads the same names, so
// renaming one of the required keys would make it drop records saved earlier.
OrderedJson ToJson(const ChallengeInfo& c) {
    OrderedJson j = OrderedJson::object();
    j["Name"] = c.Name;
    j["Type"] = static_cast<int32_t>(c.Type);
    j["StartTime"] = c.StartTime;
    j["EndTime"] = c.EndTime;
    j["RequiredValue"] = c.RequiredValue;
    j["Value"] = c.Value;
    j["SeenAfterEnd"] = c.SeenAfterEnd;
    j["PrizeType"] = static_cast<int32_t>(c.PrizeType);
    j["PrizeValue"] = c.PrizeValue;
    return j;
}

// The counting and paying fields must all be there: a record missing its target or prize would
// otherwise read as complete or pay a made-up amount.
std::optional<ChallengeInfo> FromJson(const Json& j) {
    using namespace engine::codec;
    const auto type = ReadInt32(j, "Type");
    const auto start = ReadInt64(j, "StartTime");
    const auto end = ReadInt64(j, "EndTime");
    const auto required = ReadInt32(j, "RequiredValue");
    const auto value = ReadInt32(j, "Value");
    const auto prizeType = ReadInt32(j, "PrizeType");
    const auto prizeValue = ReadInt32(j, "PrizeValue");
    if (!type || !start || !end || !required || !value || !prizeType || !prizeValue) return std::nullopt;
    ChallengeInfo c;
    // Name and SeenAfterEnd play no part in counting or paying, so a record without them is still
    // accepted with defaults.
    c.Name = ReadString(j, "Name").value_or("");
    c.Type = static_cast<ChallengeType>(*type);
    c.StartTime = *start;
    c.EndTime = *end;
    c.RequiredValue = *required;
    c.Value = *value;
    c.SeenAfterEnd = ReadBool(j, "SeenAfterEnd").value_or(false);
    c.PrizeType = static_cast<ResourceType>(*prizeType);
    c.PrizeValue = *prizeValue;
    return c;
}

// Family 0 holds the three piece challenges, family 1 the three-star one, and any other number the
// victory one. TryCreate allows one listed challenge per family.
bool InFamily(ChallengeType type, int family) {
    const int t = static_cast<int>(type);
    switch (family) {
        case 0: return t >= 1 && t <= 3;
        case 1: return type == ChallengeType::ThreeStarChallenge;
        default: return type == ChallengeType::VictoryChallenge;
    }
}

// TermsOf fills this by position, so the target has to stay first and the prize second.
struct Terms {
    int32_t required;
    int32_t prize;
};

Terms TermsOf(ChallengeType type) {
    switch (type) {
        case ChallengeType::MissleChallenge: return {Game_Config::MisslePerChallenge, Game_Config::MissleChallengePrize};
        case ChallengeType::BombChallenge: return {Game_Config::BombPerChallenge, Game_Config::BombChallengePrize};
        case ChallengeType::DiscoBallChallenge:
            return {Game_Config::DiscoBallPerChallenge, Game_Config::DiscoBallChallengePrize};
        case ChallengeType::ThreeStarChallenge:
            return {Game_Config::ThreeStarPerChallenge, Game_Config::ThreeStarChallengePrize};
        default: return {Game_Config::VictoryPerChallenge, Game_Config::VictoryChallengePrize};
    }
}

// Testing the key first lets a missing value be told apart from a stored one, so each caller picks
// its own starting value.
int32_t StoredIntOr(const std::string& key, int32_t fallback) {
    return PlayerPrefsHelper::HasKey(key) ? PlayerPrefsHelper::GetInt(key) : fallback;
}

}  // namespace

std::vector<Challenge> ChallengeProducer::GetChallenges() {
    const std::string& key = Game_Config::ActiveChallengesKey;
    if (!PlayerPrefsHelper::HasKey(key)) {
        PlayerPrefsHelper::SetString(key, "[]");
        return {};
    }
    const std::string text = PlayerPrefsHelper::GetString(key);
    const auto parsed = engine::codec::ParseJson(text);
    if (!parsed || !parsed->is_array()) {
        Log::Error("ChallengeProducer: the stored challenges are not a JSON array; reading none");
        return {};
    }
    std::vector<Challenge> list;
    for (const Json& entry : *parsed) {
        if (auto c = FromJson(entry)) list.push_back(std::make_shared<ChallengeInfo>(std::move(*c)));
        else Log::Error("ChallengeProducer: a stored challenge is not a challenge record; dropped");
    }
    return list;
}

// Writes the list as it stands in memory, so callers change ActiveChallenges before calling this.
void ChallengeProducer::StoreList() {
    OrderedJson array = OrderedJson::array();
    for (const Challenge& c : ActiveChallenges) array.push_back(ToJson(*c));
    PlayerPrefsHelper::SetString(Game_Config::ActiveChallengesKey, array.dump());
}

bool ChallengeProducer::AddTo(ChallengeType type, int count) {
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    // The end time is not consulted: a challenge that ended but is still listed keeps counting.
    auto it = std::find_if(ActiveChallenges.begin(), ActiveChallenges.end(),
                           [&](const Challenge& c) { return c->Type == type && c->IsStarted(now); });
    // A fresh challenge is listed before its start time; counts reported until then find nothing
    // here and are not kept for later.
    if (it == ActiveChallenges.end()) return false;
    ChallengeInfo& c = **it;
    // Summed in 64 bits so a large count cannot overflow before the cap. With Value 8, a target of
    // 10 and a count of 5, the sum 13 is stored as 10.
    const int64_t sum = static_cast<int64_t>(c.Value) + count;
    c.Value = static_cast<int32_t>(std::min<int64_t>(sum, c.RequiredValue));
    // Listeners run before the store, so they see the new value in ActiveChallenges while the
    // saved text is still the old one.
    OnChallengsChanges.Raise();
    StoreList();
    return true;
}

void ChallengeProducer::PieceCreated(ChallengeType type, int count) { AddTo(type, count); }

void ChallengeProducer::StarCollected(int count) {
    // A three-star win can change two challenges; the batch joins both stores into one write.
    PlayerPrefsHelper::Batch batch;
    if (count == 3) AddTo(ChallengeType::ThreeStarChallenge, 1);
    // Counts one win whatever the number of stars, so three stars advance both challenges.
    AddTo(ChallengeType::VictoryChallenge, 1);
}

void ChallengeProducer::GetChallengeReward(const Challenge& challengeInfo) {
    // Compares pointers, not contents: a record read again from the store is a different object
    // and would not match.
    auto it = std::find(ActiveChallenges.begin(), ActiveChallenges.end(), challengeInfo);
    if (!challengeInfo || it == ActiveChallenges.end()) return;
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) {
        // Keep the record: the prize can still be collected once the wallet is there.
        Log::Error("ChallengeProducer: no wallet to pay the challenge prize into; kept");
        return;
    }
    const ChallengeInfo& c = **it;
    if (c.PrizeType == ResourceType::Coin)
        if (EarnEffect* effect = CoinEffect()) effect->Earn(c.PrizeValue, 0);
    // The prize and the record's removal reach the disk together: a kill between them would
    // either lose the prize or let it be collected twice.
    PlayerPrefsHelper::Batch batch;
    // Paid before the erase, because c refers to the listed record, which the erase may free.
    wallet->IncResourceValue(c.PrizeType, c.PrizeValue);
    ActiveChallenges.erase(it);
    OnChallengsChanges.Raise();
    StoreList();
}

// Adds at most one challenge of the family to the list. It needs a family with nothing listed, a
// level not yet checked, and enough levels since the last challenge was made.
void ChallengeProducer::TryCreate(std::vector<Challenge>& list, int family, int32_t level) {
    if (std::any_of(list.begin(), list.end(), [&](const Challenge& c) { return InFamily(c->Type, family); })) return;
    // With a mark of 7, level 7 stops here and level 8 goes on. The fallback of 1 lets a first
    // check through, as Awake only comes this far from level 2.
    if (StoredIntOr(Game_Config::LastCheckedLevelForChallengeKey, 1) >= level) return;
    // Without an earlier challenge, -1000 places the last one far in the past: a spacing of 5
    // would then ask only for level -995, leaving the minimum level to decide.
    const int64_t lastActive = StoredIntOr(Game_Config::LastActiveLevelForChallengeKey, -1000);
    if (level < Game_Config::ChallengeActiveAfterLevel || level < lastActive + Game_Config::ChallengeActivePerLevelCount)
        return;

    auto c = std::make_shared<ChallengeInfo>();
    c->Type = family == 0   ? static_cast<ChallengeType>(engine::Random::Range(1, 4))
              : family == 1 ? ChallengeType::ThreeStarChallenge
                            : ChallengeType::VictoryChallenge;
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    // Both times count from now, not from each other. A delay of 8 h and a duration of 20 h leave
    // the challenge open for 12 h.
    c->StartTime = now + Game_Config::ChallengeStartDelay;
    c->EndTime = now + Game_Config::ChallengeDuration;
    c->PrizeType = ResourceType::Coin;
    const Terms terms = TermsOf(c->Type);
    c->RequiredValue = terms.required;
    c->PrizeValue = terms.prize;
    list.push_back(std::move(c));
    // The later families of this wake stop at their level test: one challenge per wake.
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, level);
    // This mark moves only when a challenge is made, and the level spacing is measured from it.
    PlayerPrefsHelper::SetInt(Game_Config::LastActiveLevelForChallengeKey, level);
}

void ChallengeProducer::Awake() {
    if (AnotherInstanceIsAlive()) {
        // Set before Destroy because OnDestroy reads it: a duplicate must leave the hooks of the
        // living producer alone.
        isDuplicate_ = true;
        gameObject().Destroy();
        return;
    }
    world().scenes().DontDestroyOnLoad(gameObject());
    InitSignleton(this);
    // Installed ahead of the early returns below. After such a return the list is empty, so
    // reports from the match change nothing.
    InstallMatchHooks();

    // The wallet is made by the home controller, which the home scene places first; without it
    // the producer is not ready and must neither create nor write anything.
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) {
        Log::Error("ChallengeProducer: no wallet at wake; no challenges this run");
        return;
    }
    const int32_t level = wallet->GetResourceValue(ResourceType::CurrentLevel);
    // At level 1 the stored list is neither loaded nor rewritten.
    if (level < 2) return;

    // The dropped records, a new challenge and the level marks are one change on disk.
    PlayerPrefsHelper::Batch batch;
    std::vector<Challenge> list = GetChallenges();
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    // A complete challenge outlives its end until its prize is collected: one that ended at 9 of
    // 10 goes, one at 10 of 10 stays. One that has not started yet also stays, since only the end
    // time is tested.
    std::erase_if(list, [&](const Challenge& c) { return !c->IsRunning(now) && !c->IsComplete(); });
    // The order gives precedence: a later family gets its chance only if the earlier ones added
    // nothing.
    for (int family = 0; family < 3; ++family) TryCreate(list, family, level);
    // Moves even when nothing was made, so each level is judged once. Collecting a prize and
    // waking again at the same level brings no new challenge.
    PlayerPrefsHelper::SetInt(Game_Config::LastCheckedLevelForChallengeKey, level);
    ActiveChallenges = std::move(list);
    StoreList();
    OnChallengsChanges.Raise();
}

void ChallengeProducer::InstallMatchHooks() {
    // The hooks reach whichever producer is registered when the match reports.
    MatchHooks::MissleCreated = [](int count) {
        // Looked up at each report instead of captured, so a report without a producer is simply
        // dropped.
        if (ChallengeProducer* p = Instance()) p->MissleCreated(count);
    };
    MatchHooks::BombCreated = [](int count) {
        if (ChallengeProducer* p = Instance()) p->BombCreated(count);
    };
    MatchHooks::DiscoBallCreated = [](int count) {
        if (ChallengeProducer* p = Instance()) p->DiscoBallCreated(count);
    };
    MatchHooks::StarCollected = [](int stars) {
        if (ChallengeProducer* p = Instance()) p->StarCollected(stars);
    };
}

void ChallengeProducer::OnDestroy() {
    // Only the registered producer clears the hooks; otherwise a departing duplicate would cut the
    // match off from the one still running.
    if (isDuplicate_ || !IsRegisteredInstance()) return;
    MatchHooks::MissleCreated = nullptr;
    MatchHooks::BombCreated = nullptr;
    MatchHooks::DiscoBallCreated = nullptr;
    MatchHooks::StarCollected = nullptr;
}

}  // namespace Quorvel
