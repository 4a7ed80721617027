#pragma once
// The game's remote values: one per tunable of Game_Config that a remote configuration may change,
// created holding the field's value at that moment, plus the shop and pass texts. From the first
// frame an accepted numeric value is written into the same-named Game_Config field. Nothing feeds
// the layer yet, so the defaults are what the game runs with.
#include <cstdint>
#include <vector>

#include "game/shell/GameConfigUpdater.h"
#include "game/shell/Game_Config.h"

namespace Quorvel {

class QuorvelGameConfigUpdater : public GameConfigUpdater {
public:
    static constexpr int32_t kMembershipPrizeCount = 20;

    // The updater object from its first frame on; null before that or when none is placed.
    static QuorvelGameConfigUpdater* Instance() { return instance_.get(); }

    // Numeric values (the short codes are not unique; nothing looks an entry up by code).
    RemoteConfig_Int Initial_Coin{"IC", Game_Config::Initial_Coin};
    RemoteConfig_Int Initial_Heart{"IH", Game_Config::Initial_Heart};
    RemoteConfig_Long HeartProducerGenerateDuration{"HPGD", Game_Config::HeartProducerGenerateDuration};
    RemoteConfig_Int HeartMaxCount{"HMC", Game_Config::HeartMaxCount};
    RemoteConfig_Int StarChest_StarCount{"SCSC", Game_Config::StarChest_StarCount};
    RemoteConfig_Int LevelChest_LevelCount{"LCLC", Game_Config::LevelChest_LevelCount};
    RemoteConfig_Int CrownActiveLevel{"CAL", Game_Config::CrownActiveLevel};
    RemoteConfig_Int ChallengeActiveAfterLevel{"CAAL", Game_Config::ChallengeActiveAfterLevel};
    RemoteConfig_Int ChallengeActivePerLevelCount{"CAPLC", Game_Config::ChallengeActivePerLevelCount};
    RemoteConfig_Int MisslePerChallenge{"MPC", Game_Config::MisslePerChallenge};
    RemoteConfig_Int BombPerChallenge{"BPC", Game_Config::BombPerChallenge};
    RemoteConfig_Int DiscoBallPerChallenge{"DPC", Game_Config::DiscoBallPerChallenge};
    RemoteConfig_Int ThreeStarPerChallenge{"TSPC", Game_Config::ThreeStarPerChallenge};
    RemoteConfig_Int VictoryPerChallenge{"VPC", Game_Config::VictoryPerChallenge};
    RemoteConfig_Int HammerActiveLevel{"HAL", Game_Config::HammerActiveLevel};
    RemoteConfig_Int BoxingGloveActiveLevel{"BAL", Game_Config::BoxingGloveActiveLevel};
    RemoteConfig_Int AnvilActiveLevel{"AAL", Game_Config::AnvilActiveLevel};
    RemoteConfig_Int DiceActiveLevel{"DAL", Game_Config::DiceActiveLevel};
    RemoteConfig_Int Help_Missle_Cost{"HEMC", Game_Config::Help_Missle_Cost};
    RemoteConfig_Int Help_Bomb_Cost{"HEBC", Game_Config::Help_Bomb_Cost};
    RemoteConfig_Int Help_DiscoBall_Cost{"HEDC", Game_Config::Help_DiscoBall_Cost};
    RemoteConfig_Int Help_Hammer_Cost{"HEHC", Game_Config::Help_Hammer_Cost};
    RemoteConfig_Int Help_BoxingGlove_Cost{"HEBC", Game_Config::Help_BoxingGlove_Cost};
    RemoteConfig_Int Help_Anvil_Cost{"HEAC", Game_Config::Help_Anvil_Cost};
    RemoteConfig_Int Help_Dice_Cost{"HEDC", Game_Config::Help_Dice_Cost};
    RemoteConfig_Int Refill_Hear_Cost{"RHC", Game_Config::Refill_Hear_Cost};
    RemoteConfig_Int Chest_Coin_Start_Count{"CCSC", Game_Config::Chest_Coin_Start_Count};
    RemoteConfig_Int Chest_Coin_Min_Pack_Count{"CCMNPC", Game_Config::Chest_Coin_Min_Pack_Count};
    RemoteConfig_Int Chest_Coin_Max_Pack_Count{"CCMXPC", Game_Config::Chest_Coin_Max_Pack_Count};
    RemoteConfig_Int MissleChallengePrize{"MCHP", Game_Config::MissleChallengePrize};
    RemoteConfig_Int BombChallengePrize{"BCHP", Game_Config::BombChallengePrize};
    RemoteConfig_Int DiscoBallChallengePrize{"DCHP", Game_Config::DiscoBallChallengePrize};
    RemoteConfig_Int ThreeStarChallengePrize{"TSCHP", Game_Config::ThreeStarChallengePrize};
    RemoteConfig_Int VictoryChallengePrize{"VCHP", Game_Config::VictoryChallengePrize};

    // Texts. A pass prize reads "type:amount,type:amount,type:amount" for the free, golden and
    // special track.
    RemoteConfig_String Shop_SpecialOffer_1{"SHS1", "special_offer_1"};
    RemoteConfig_String Shop_SpecialOffer_2{"SHS2", ""};
    RemoteConfig_String Shop_SpecialOffer_3{"SHS2", ""};
    RemoteConfig_String Shop_Item_1{"SHI1", "item_pack_1"};
    RemoteConfig_String Shop_Item_2{"SHI2", "item_pack_2"};
    RemoteConfig_String Shop_Item_3{"SHI3", "item_pack_3"};
    RemoteConfig_String Shop_Item_4{"SHI4", "item_pack_4"};
    RemoteConfig_String Shop_Item_5{"SHI5", "item_pack_5"};
    RemoteConfig_String Shop_Item_6{"SHI6", "item_pack_6"};
    RemoteConfig_String Shop_Item_7{"SHI7", ""};
    RemoteConfig_String Shop_Item_8{"SHI8", ""};
    RemoteConfig_String Shop_SmallItem_1{"SHSI1", "com.fennowick.gp99"};
    RemoteConfig_String Shop_SmallItem_2{"SHSI2", "com.fennowick.gp499"};
    RemoteConfig_String Shop_SmallItem_3{"SHSI3", "com.fennowick.gp999"};
    RemoteConfig_String Shop_SmallItem_4{"SHSI4", "com.fennowick.gp1499"};
    RemoteConfig_String Shop_SmallItem_5{"SHSI5", "com.fennowick.gp1999"};
    RemoteConfig_String Shop_SmallItem_6{"SHSI6", "com.fennowick.gp2999"};
    RemoteConfig_String Shop_SmallItem_7{"SHSI7", "com.fennowick.gp4999"};
    RemoteConfig_String Shop_SmallItem_8{"SHSI8", "com.fennowick.gp9999"};
    RemoteConfig_String Shop_SmallItem_9{"SHSI9", "com.fennowick.gp19999"};
    RemoteConfig_String MembershipPassPrize_1{"MPP1", ""};
    RemoteConfig_String MembershipPassPrize_2{"MPP2", ""};
    RemoteConfig_String MembershipPassPrize_3{"MPP3", ""};
    RemoteConfig_String MembershipPassPrize_4{"MPP4", ""};
    RemoteConfig_String MembershipPassPrize_5{"MPP5", ""};
    RemoteConfig_String MembershipPassPrize_6{"MPP6", ""};
    RemoteConfig_String MembershipPassPrize_7{"MPP7", ""};
    RemoteConfig_String MembershipPassPrize_8{"MPP8", ""};
    RemoteConfig_String MembershipPassPrize_9{"MPP9", ""};
    RemoteConfig_String MembershipPassPrize_10{"MPP10", ""};
    RemoteConfig_String MembershipPassPrize_11{"MPP11", ""};
    RemoteConfig_String MembershipPassPrize_12{"MPP12", ""};
    RemoteConfig_String MembershipPassPrize_13{"MPP13", ""};
    RemoteConfig_String MembershipPassPrize_14{"MPP14", ""};
    RemoteConfig_String MembershipPassPrize_15{"MPP15", ""};
    RemoteConfig_String MembershipPassPrize_16{"MPP16", ""};
    RemoteConfig_String MembershipPassPrize_17{"MPP17", ""};
    RemoteConfig_String MembershipPassPrize_18{"MPP18", ""};
    RemoteConfig_String MembershipPassPrize_19{"MPP19", ""};
    RemoteConfig_String MembershipPassPrize_20{"MPP20", ""};

    void Start() override;

    // The 20 pass prize entries, MembershipPassPrize_1 first.
    std::vector<RemoteConfig_String*> GetMembershipPrizes();
    // The prize of pass level index (0-19) on one track. The outputs change only when the entry's
    // text is well formed, so callers keep their own defaults otherwise.
    void GetMembershipPrize_Free(int32_t index, int32_t& PrizeType, int32_t& PrizeValue);
    void GetMembershipPrize_Golden(int32_t index, int32_t& PrizeType, int32_t& PrizeValue);
    void GetMembershipPrize_Special(int32_t index, int32_t& PrizeType, int32_t& PrizeValue);

protected:
    std::vector<RemoteField> RemoteFields() override;

private:
    void Bind(RemoteConfig_Int& entry, int32_t& field);
    void Bind(RemoteConfig_Long& entry, int64_t& field);
    void ReadPrize(int32_t index, size_t track, int32_t& prizeType, int32_t& prizeValue);

    static inline engine::Ref<QuorvelGameConfigUpdater> instance_;
};

}  // namespace Quorvel
