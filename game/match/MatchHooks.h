#pragma once
// Calls from the match into what is built on top of it: the level tutorial, the home screen's
// arena and the timed challenges. Those layers install the hooks; while a hook is empty the match
// goes on as when the called object is absent (no tutorial runs, the plain backdrop shows,
// nothing is reported).
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/codec/Json.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class Item;

struct MatchTutorialHooks {
    // MatchTutorial.IsTutorialActive: a tutorial step is showing.
    static inline std::function<bool()> IsTutorialActive;
    // MatchTutorial.IsClickOnItemAcceptable: the step accepts a tap on the piece.
    static inline std::function<bool(Item& item)> IsClickOnItemAcceptable;
    // MatchTutorial.IsClickOnHammerAcceptable ... IsClickOnDiceAcceptable, by tool type (2 to 5).
    static inline std::function<bool(int toolType)> IsClickOnToolAcceptable;
    // MatchTutorial.NextStep.
    static inline std::function<void()> NextStep;
    // MatchTutorial.LoadInfo(levelFile): starts the level file's "tutorial".
    static inline std::function<void(const engine::codec::Json& levelFile)> LoadInfo;

    static bool Active() { return IsTutorialActive && IsTutorialActive(); }
};

// What the prices of the match's dialogs read from the weekly pass record: until when each paid
// track is active (Unix ms, active while at or after the clock) and the discounts in percent.
struct MembershipPassDiscounts {
    int64_t GoldenActiveUntil = 0;
    int64_t SpecialActiveUntil = 0;
    float GoldenPassDiscountPercent_Help = 20;
    float SpecialPassDiscountPercent_Help = 30;
    float GoldenPassDiscountPercent_Booster = 20;
    float SpecialPassDiscountPercent_Booster = 30;
    float GoldenPassDiscountPercent_ExtraMove = 20;
    float SpecialPassDiscountPercent_ExtraMove = 30;
};

struct MatchHooks {
    // Arena.ArenaSprite: the current arena's picture, the match background.
    static inline std::function<const engine::Sprite*()> GetArenaSprite;
    // ChallengeProducer.MissleCreated, BombCreated, DiscoBallCreated, StarCollected.
    static inline std::function<void(int count)> MissleCreated;
    static inline std::function<void(int count)> BombCreated;
    static inline std::function<void(int count)> DiscoBallCreated;
    static inline std::function<void(int stars)> StarCollected;
    // MembershipPassWindow.GetMembershipPass(false): the running season's pass record. Empty (or
    // no record) reads as no pass: every price is the full price.
    static inline std::function<std::optional<MembershipPassDiscounts>()> GetMembershipPass;
    // GameManager.GotoMatch: closes the home's dialogs and switches to the match scene. Empty, the
    // start dialog makes that switch itself.
    static inline std::function<void()> GotoMatch;
};

}  // namespace Quorvel
