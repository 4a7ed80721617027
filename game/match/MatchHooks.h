#pragma once
// Calls from the match into what is built on top of it: the level tutorial, the home screen's
// arena and the timed challenges. Those layers install the hooks; while a hook is empty the match
// goes on as when the called object is absent (no tutorial runs, the plain backdrop shows,
// nothing is reported).
#include <functional>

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

struct MatchHooks {
    // Arena.ArenaSprite: the current arena's picture, the match background.
    static inline std::function<const engine::Sprite*()> GetArenaSprite;
    // ChallengeProducer.MissleCreated, BombCreated, DiscoBallCreated, StarCollected.
    static inline std::function<void(int count)> MissleCreated;
    static inline std::function<void(int count)> BombCreated;
    static inline std::function<void(int count)> DiscoBallCreated;
    static inline std::function<void(int stars)> StarCollected;
};

}  // namespace Quorvel
