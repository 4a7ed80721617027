#pragma once
// Every tunable and save-key name of the game with its built-in default. Fields are read at the
// moment of use and never cached, so a write (the remote-configuration layer's) takes effect at the
// next read. Durations are milliseconds of the game clock.
#include <cstdint>
#include <string>

namespace Quorvel {

struct Game_Config {
    // Save-store keys.
    static inline std::string SaveResourceKey = "Resources";
    static inline std::string HeartProducerCalculateTimeKey = "HeartProducerCalculateTime";
    static inline std::string InfiniteHeartExpireTimeKey = "InfiniteHeartExpireTime";
    static inline std::string LevelChest_LastOpenedKey = "LevelChest_LastOpened";
    static inline std::string ActiveChallengesKey = "ActiveChallenges";
    static inline std::string LastCheckedLevelForChallengeKey = "LastCheckedLevelForChallenge";
    static inline std::string LastActiveLevelForChallengeKey = "LastActiveLevelForChallenge";
    static inline std::string LastSeenTutorialKey = "LastSeenTutorial";
    static inline std::string MembershipPassKey = "MembershipPass";
    // Preference-store keys, beside the save store.
    static inline std::string SettingMusicMuteKey = "SettingMusicMute";
    static inline std::string SettingFxMuteKey = "SettingFxMute";
    static inline std::string MembershipPass_MultipleCanBeActiveKey = "MembershipPass_MultipleCanBeActive";
    static inline std::string MembershipPass_FreeIsAlwaysActiveKey = "MembershipPass_FreeIsAlwaysActive";
    // Followed by a level number.
    static inline std::string LevelOverrideCacheConfigKey = "LevelOverride_";
    static inline std::string LevelMoveOverrideCacheConfigKey = "LevelMove_";

    static inline std::string SupportEmail = "support@quorvel.example";

    // Wallet, hearts and chests.
    static inline int32_t Initial_Coin = 200;
    static inline int32_t Initial_Heart = 5;
    static inline int64_t HeartProducerGenerateDuration = 1'800'000;  // one heart per 30 minutes
    static inline int32_t HeartMaxCount = 5;
    static inline int32_t Refill_Hear_Cost = 100;
    static inline int32_t StarChest_StarCount = 20;
    static inline int32_t LevelChest_LevelCount = 10;
    static inline int32_t Chest_Coin_Start_Count = 25;
    static inline int32_t Chest_Coin_Min_Pack_Count = 0;
    static inline int32_t Chest_Coin_Max_Pack_Count = 2;

    // Level thresholds.
    static inline int32_t CrownActiveLevel = 50;
    static inline int32_t HammerActiveLevel = 10;
    static inline int32_t BoxingGloveActiveLevel = 13;
    static inline int32_t AnvilActiveLevel = 17;
    static inline int32_t DiceActiveLevel = 20;
    static inline int32_t FourColorBlockUntilLevel = 10;
    static inline int32_t FiveColorBlockUntilLevel = 20;
    static inline int32_t SixColorBlockUntilLevel = 30;

    // Timed challenges.
    static inline int32_t ChallengeActiveAfterLevel = 10;
    static inline int32_t ChallengeActivePerLevelCount = 10;
    static inline int32_t MisslePerChallenge = 75;
    static inline int32_t BombPerChallenge = 75;
    static inline int32_t DiscoBallPerChallenge = 10;
    static inline int32_t ThreeStarPerChallenge = 5;
    static inline int32_t VictoryPerChallenge = 10;
    static inline int64_t ChallengeStartDelay = 28'800'000;  // 8 hours
    static inline int64_t ChallengeDuration = 72'000'000;    // 20 hours
    static inline int32_t MissleChallengePrize = 100;
    static inline int32_t BombChallengePrize = 100;
    static inline int32_t DiscoBallChallengePrize = 100;
    static inline int32_t ThreeStarChallengePrize = 200;
    static inline int32_t VictoryChallengePrize = 200;

    // Booster prices in coins.
    static inline int32_t Help_Missle_Cost = 100;
    static inline int32_t Help_Bomb_Cost = 100;
    static inline int32_t Help_DiscoBall_Cost = 200;
    static inline int32_t Help_Hammer_Cost = 200;
    static inline int32_t Help_BoxingGlove_Cost = 400;
    static inline int32_t Help_Anvil_Cost = 400;
    static inline int32_t Help_Dice_Cost = 400;

    // Weekly pass.
    static inline int64_t GoldenMembershipPassDuration = 2'592'000'000;   // 30 days
    static inline int64_t SpecialMembershipPassDuration = 2'592'000'000;  // 30 days

    // Declared keys and product ids that nothing reads yet.
    static inline std::string PurchaseTokenListKey = "PurchaseTokenList";
    static inline std::string LastSystemTimeKey = "LastSystemTime";
    static inline std::string SpecialOfferWindowLastShowTimeKey = "SpecialOfferWindowLastShowTime";
    static inline std::string MatchEditorIsActiveKey = "MatchEditorIsActive";
    static inline std::string MatchEditorLevelKey = "MatchEditorLevel";
    static inline std::string GoldenMembershipPassProductId = "com.fennowick.gp499";
    static inline std::string SpecialMembershipPassProductId = "com.fennowick.gp1999";
};

}  // namespace Quorvel
