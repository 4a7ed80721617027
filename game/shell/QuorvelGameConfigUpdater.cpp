/*
 * Connects remote entries to the Game_Config fields and reads pass prizes out of text entries.
 * Start publishes the instance, runs the base class's Start and then binds the numeric entries, so
 * that an entry's OnUpdated event stores the new value in its field. RemoteFields lists numbers
 * and texts alike by name. The texts have no bound field: the pass prize getters go through
 * ReadPrize, which splits and parses the entry's current Value on each call.
 */
#include "game/shell/QuorvelGameConfigUpdater.h"

#include <string_view>

#include "engine/codec/Text.h"

namespace Quorvel {

namespace {
// Keeps empty parts, so the number of parts is one more than the number of separators: "1:5,2:3"
// split at ',' gives "1:5" and "2:3", "a," gives "a" and an empty part, and empty text gives one
// empty part. Callers rely on this to check the shape of a text by its part count. The parts are
// views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // Runs one step past the last character so that the end of the text closes the final part; the
    // size test comes first and keeps text[i] in range.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(begin, i - begin));
            begin = i + 1;
        }
    return parts;
}
}  // namespace

void QuorvelGameConfigUpdater::Start() {
    // Set before the base class's Start, so code running inside that call already finds this
    // object through Instance().
    instance_ = engine::Ref<QuorvelGameConfigUpdater>(this);
    GameConfigUpdater::Start();
    // Bind only connects and copies nothing itself, so a field keeps its current value until its
    // entry raises OnUpdated. A new numeric entry needs its member, a Bind here and a line in
    // RemoteFields; without the Bind, updates to the entry would not reach Game_Config through
    // this class.
    Bind(Initial_Coin, Game_Config::Initial_Coin);
    Bind(Initial_Heart, Game_Config::Initial_Heart);
    Bind(HeartProducerGenerateDuration, Game_Config::HeartProducerGenerateDuration);
    Bind(HeartMaxCount, Game_Config::HeartMaxCount);
    Bind(StarChest_StarCount, Game_Config::StarChest_StarCount);
    Bind(LevelChest_LevelCount, Game_Config::LevelChest_LevelCount);
    Bind(CrownActiveLevel, Game_Config::CrownActiveLevel);
    Bind(ChallengeActiveAfterLevel, Game_Config::ChallengeActiveAfterLevel);
    Bind(ChallengeActivePerLevelCount, Game_Config::ChallengeActivePerLevelCount);
    Bind(MisslePerChallenge, Game_Config::MisslePerChallenge);
    Bind(BombPerChallenge, Game_Config::BombPerChallenge);
    Bind(DiscoBallPerChallenge, Game_Config::DiscoBallPerChallenge);
    Bind(ThreeStarPerChallenge, Game_Config::ThreeStarPerChallenge);
    Bind(VictoryPerChallenge, Game_Config::VictoryPerChallenge);
    Bind(HammerActiveLevel, Game_Config::HammerActiveLevel);
    Bind(BoxingGloveActiveLevel, Game_Config::BoxingGloveActiveLevel);
    Bind(AnvilActiveLevel, Game_Config::AnvilActiveLevel);
    Bind(DiceActiveLevel, Game_Config::DiceActiveLevel);
    Bind(Help_Missle_Cost, Game_Config::Help_Missle_Cost);
    Bind(Help_Bomb_Cost, Game_Config::Help_Bomb_Cost);
    Bind(Help_DiscoBall_Cost, Game_Config::Help_DiscoBall_Cost);
    Bind(Help_Hammer_Cost, Game_Config::Help_Hammer_Cost);
    Bind(Help_BoxingGlove_Cost, Game_Config::Help_BoxingGlove_Cost);
    Bind(Help_Anvil_Cost, Game_Config::Help_Anvil_Cost);
    Bind(Help_Dice_Cost, Game_Config::Help_Dice_Cost);
    Bind(Refill_Hear_Cost, Game_Config::Refill_Hear_Cost);
    Bind(Chest_Coin_Start_Count, Game_Config::Chest_Coin_Start_Count);
    Bind(Chest_Coin_Min_Pack_Count, Game_Config::Chest_Coin_Min_Pack_Count);
    Bind(Chest_Coin_Max_Pack_Count, Game_Config::Chest_Coin_Max_Pack_Count);
    Bind(MissleChallengePrize, Game_Config::MissleChallengePrize);
    Bind(BombChallengePrize, Game_Config::BombChallengePrize);
    Bind(DiscoBallChallengePrize, Game_Config::DiscoBallChallengePrize);
    Bind(ThreeStarChallengePrize, Game_Config::ThreeStarChallengePrize);
    Bind(VictoryChallengePrize, Game_Config::VictoryChallengePrize);
}

// The lambda holds a reference to the field itself, not to the parameter, so it stays valid after
// Bind returns. The field must live as long as the connection, which the Game_Config fields do
// because they belong to no object.
void QuorvelGameConfigUpdater::Bind(RemoteConfig_Int& entry, int32_t& field) {
    entry.OnUpdated.Connect(this, [&field](int32_t value) { field = value; });
}

// The 64-bit twin, used for HeartProducerGenerateDuration. A field of the wrong width does not
// compile, because a non-const reference cannot bind to another integer type, so no value is cut
// short unnoticed.
void QuorvelGameConfigUpdater::Bind(RemoteConfig_Long& entry, int64_t& field) {
    entry.OnUpdated.Connect(this, [&field](int64_t value) { field = value; });
}

// Pairs each entry with its member name rather than its short code, since codes repeat: "HEBC"
// belongs to both Help_Bomb_Cost and Help_BoxingGlove_Cost. The pointers lead to members of this
// object, so the list must not be used after the object is gone. The names are plain strings that
// the compiler does not check against the members, so rename both together.
std::vector<GameConfigUpdater::RemoteField> QuorvelGameConfigUpdater::RemoteFields() {
    return {
        {"Initial_Coin", &Initial_Coin},
        {"Initial_Heart", &Initial_Heart},
        {"HeartProducerGenerateDuration", &HeartProducerGenerateDuration},
        {"HeartMaxCount", &HeartMaxCount},
        {"StarChest_StarCount", &StarChest_StarCount},
        {"LevelChest_LevelCount", &LevelChest_LevelCount},
        {"CrownActiveLevel", &CrownActiveLevel},
        {"ChallengeActiveAfterLevel", &ChallengeActiveAfterLevel},
        {"ChallengeActivePerLevelCount", &ChallengeActivePerLevelCount},
        {"MisslePerChallenge", &MisslePerChallenge},
        {"BombPerChallenge", &BombPerChallenge},
        {"DiscoBallPerChallenge", &DiscoBallPerChallenge},
        {"ThreeStarPerChallenge", &ThreeStarPerChallenge},
        {"VictoryPerChallenge", &VictoryPerChallenge},
        {"HammerActiveLevel", &HammerActiveLevel},
        {"BoxingGloveActiveLevel", &BoxingGloveActiveLevel},
        {"AnvilActiveLevel", &AnvilActiveLevel},
        {"DiceActiveLevel", &DiceActiveLevel},
        {"Help_Missle_Cost", &Help_Missle_Cost},
        {"Help_Bomb_Cost", &Help_Bomb_Cost},
        {"Help_DiscoBall_Cost", &Help_DiscoBall_Cost},
        {"Help_Hammer_Cost", &Help_Hammer_Cost},
        {"Help_BoxingGlove_Cost", &Help_BoxingGlove_Cost},
        {"Help_Anvil_Cost", &Help_Anvil_Cost},
        {"Help_Dice_Cost", &Help_Dice_Cost},
        {"Refill_Hear_Cost", &Refill_Hear_Cost},
        {"Chest_Coin_Start_Count", &Chest_Coin_Start_Count},
        {"Chest_Coin_Min_Pack_Count", &Chest_Coin_Min_Pack_Count},
        {"Chest_Coin_Max_Pack_Count", &Chest_Coin_Max_Pack_Count},
        {"MissleChallengePrize", &MissleChallengePrize},
        {"BombChallengePrize", &BombChallengePrize},
        {"DiscoBallChallengePrize", &DiscoBallChallengePrize},
        {"ThreeStarChallengePrize", &ThreeStarChallengePrize},
        {"VictoryChallengePrize", &VictoryChallengePrize},
        {"Shop_SpecialOffer_1", &Shop_SpecialOffer_1},
        {"Shop_SpecialOffer_2", &Shop_SpecialOffer_2},
        {"Shop_SpecialOffer_3", &Shop_SpecialOffer_3},
        {"Shop_Item_1", &Shop_Item_1},
        {"Shop_Item_2", &Shop_Item_2},
        {"Shop_Item_3", &Shop_Item_3},
        {"Shop_Item_4", &Shop_Item_4},
        {"Shop_Item_5", &Shop_Item_5},
        {"Shop_Item_6", &Shop_Item_6},
        {"Shop_Item_7", &Shop_Item_7},
        {"Shop_Item_8", &Shop_Item_8},
        {"Shop_SmallItem_1", &Shop_SmallItem_1},
        {"Shop_SmallItem_2", &Shop_SmallItem_2},
        {"Shop_SmallItem_3", &Shop_SmallItem_3},
        {"Shop_SmallItem_4", &Shop_SmallItem_4},
        {"Shop_SmallItem_5", &Shop_SmallItem_5},
        {"Shop_SmallItem_6", &Shop_SmallItem_6},
        {"Shop_SmallItem_7", &Shop_SmallItem_7},
        {"Shop_SmallItem_8", &Shop_SmallItem_8},
        {"Shop_SmallItem_9", &Shop_SmallItem_9},
        {"MembershipPassPrize_1", &MembershipPassPrize_1},
        {"MembershipPassPrize_2", &MembershipPassPrize_2},
        {"MembershipPassPrize_3", &MembershipPassPrize_3},
        {"MembershipPassPrize_4", &MembershipPassPrize_4},
        {"MembershipPassPrize_5", &MembershipPassPrize_5},
        {"MembershipPassPrize_6", &MembershipPassPrize_6},
        {"MembershipPassPrize_7", &MembershipPassPrize_7},
        {"MembershipPassPrize_8", &MembershipPassPrize_8},
        {"MembershipPassPrize_9", &MembershipPassPrize_9},
        {"MembershipPassPrize_10", &MembershipPassPrize_10},
        {"MembershipPassPrize_11", &MembershipPassPrize_11},
        {"MembershipPassPrize_12", &MembershipPassPrize_12},
        {"MembershipPassPrize_13", &MembershipPassPrize_13},
        {"MembershipPassPrize_14", &MembershipPassPrize_14},
        {"MembershipPassPrize_15", &MembershipPassPrize_15},
        {"MembershipPassPrize_16", &MembershipPassPrize_16},
        {"MembershipPassPrize_17", &MembershipPassPrize_17},
        {"MembershipPassPrize_18", &MembershipPassPrize_18},
        {"MembershipPassPrize_19", &MembershipPassPrize_19},
        {"MembershipPassPrize_20", &MembershipPassPrize_20},
    };
}

// The order is the lookup order: index 0 is MembershipPassPrize_1 and index 19 is
// MembershipPassPrize_20. ReadPrize checks its index against kMembershipPrizeCount and not against
// this list's size, so the two must change together.
std::vector<RemoteConfig_String*> QuorvelGameConfigUpdater::GetMembershipPrizes() {
    return {&MembershipPassPrize_1, &MembershipPassPrize_2, &MembershipPassPrize_3, &MembershipPassPrize_4, &MembershipPassPrize_5, &MembershipPassPrize_6, &MembershipPassPrize_7, &MembershipPassPrize_8, &MembershipPassPrize_9, &MembershipPassPrize_10, &MembershipPassPrize_11, &MembershipPassPrize_12, &MembershipPassPrize_13, &MembershipPassPrize_14, &MembershipPassPrize_15, &MembershipPassPrize_16, &MembershipPassPrize_17, &MembershipPassPrize_18, &MembershipPassPrize_19, &MembershipPassPrize_20};
}

// The three getters differ only in the track number they pass. For the text "1:100,2:3,4:1" this
// one gives type 1 and value 100, the golden one 2 and 3, and the special one 4 and 1.
void QuorvelGameConfigUpdater::GetMembershipPrize_Free(int32_t index, int32_t& PrizeType, int32_t& PrizeValue) {
    ReadPrize(index, 0, PrizeType, PrizeValue);
}

void QuorvelGameConfigUpdater::GetMembershipPrize_Golden(int32_t index, int32_t& PrizeType, int32_t& PrizeValue) {
    ReadPrize(index, 1, PrizeType, PrizeValue);
}

void QuorvelGameConfigUpdater::GetMembershipPrize_Special(int32_t index, int32_t& PrizeType, int32_t& PrizeValue) {
    ReadPrize(index, 2, PrizeType, PrizeValue);
}

// Assigns both outputs or neither, since each check returns before the first assignment. The track
// must be 0, 1 or 2, as it is used as an index once three parts are confirmed.
void QuorvelGameConfigUpdater::ReadPrize(int32_t index, size_t track, int32_t& prizeType, int32_t& prizeValue) {
    if (index < 0 || index >= kMembershipPrizeCount) return;
    // The pointer list is temporary, but the entries it points to are members, so the views stay
    // usable for the rest of the call.
    const std::vector<std::string_view> tracks = Split(GetMembershipPrizes()[index]->Value, ',');
    if (tracks.size() != 3) return;
    // Only the requested track is examined further: in "1:5,x,2:3" the first and third tracks
    // still read well, while the second has no ':' and leaves the outputs alone.
    const std::vector<std::string_view> pair = Split(tracks[track], ':');
    if (pair.size() != 2) return;
    const auto type = engine::codec::ParseInt32(pair[0]);
    const auto value = engine::codec::ParseInt32(pair[1]);
    // Tests whether parsing gave a number at all, not whether it is zero, so "0:0" is accepted and
    // stored.
    if (!type || !value) return;
    prizeType = *type;
    prizeValue = *value;
}

}  // namespace Quorvel
