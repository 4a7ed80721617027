#pragma once
// The home scene's controller: makes sure a wallet exists, holds the arena table and works out the
// current arena, starts the home's services before its first frame, turns the back key into page
// changes, dialog closing or the quit question, and opens the pre-level dialog and switches into
// the match. It also holds the two reward fly-in effects that reward code elsewhere uses.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SnapScroller.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class EarnEffect;
class GameSceneLoader;

class GameManager : public SingletonBehavior<GameManager> {
public:
    enum class GameStatusEnum { None = 0, InMainMenu = 1, InShop = 2 };

    // One row of the arena table: the levels StartLevel..EndLevel (inclusive) belong to Arena.
    struct ArenaInfo {
        std::string Name;
        int Arena = 1;
        int StartLevel = 1;
        int EndLevel = 1;
    };

    static constexpr const char* kMusicName = "music_game";
    static constexpr int kMainMenuScreen = 1;
    static constexpr int kShopScreen = 2;
    static constexpr const char* kStartSceneName = "SplashScreen";

    engine::Ref<EarnEffect> CoinEarnEffect;
    engine::Ref<EarnEffect> HeartEarnEffect;
    // The arena table, a JSON array of {Name, Arena, StartLevel, EndLevel}.
    std::string arenasAsset;
    // Parsed once, by the first home controller that wakes, and kept for the process.
    static inline std::vector<ArenaInfo> Arenas;
    std::string MatchSceneName = "MatchScene";
    engine::Ref<GameSceneLoader> gameSceneLoader;
    std::string membershipPassInfoText;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::SnapScroller> horizontalScrollSnap;

    GameStatusEnum GameStatus() const { return _GameStatus; }
    void GameStatus(GameStatusEnum status);

    void MainMenu();
    void Shop();
    void PlayCurrentLevel();
    // Opens the settings dialog.
    void Settings();
    void GotoMatch();
    // Opens the weekly pass dialog.
    void MembershipPass();
    // Closes the top dialog when one is open, else asks whether to quit.
    void QuitGame();
    // Enters the game again through the splash, with the play button's and star chest's
    // process-wide values started afresh.
    void RestartGame();
    // Sets the wallet's CurrentArena from the first arena row holding the current level; a level
    // outside every row leaves it unchanged.
    void RefershArena();
    // Starts the local notifications' refresh (cancel and schedule again, a second later).
    void RefreshNotifications();

    // The arena table's rows; a syntax error or a row with numbers out of range is logged and
    // left out, so a damaged table reads as fewer (or no) rows.
    static std::vector<ArenaInfo> ParseArenas(std::string_view text);

    static int GetLevelOverrideFromConfig(int level) { return level; }
    static int GetLevelMovesCountOverrideFromConfig(int level, int moves) {
        (void)level;
        return moves;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InstallHooks();
    void ClearHooks();

    GameStatusEnum _GameStatus = GameStatusEnum::None;
};

}  // namespace Quorvel
