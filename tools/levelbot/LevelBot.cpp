#include "tools/levelbot/LevelBot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/codec/Json.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/Physics2D.h"
#include "game/board/Border.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/GridBorderGenerator.h"
#include "game/board/Item.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"
#include "game/match/GameMatch.h"
#include "game/match/MatchHooks.h"
#include "game/match/tools/GameMatchTool.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MatchScene.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/WindowManager.h"

namespace Quorvel::LevelBot {

namespace {

constexpr double kStep = 1.0 / 60;
// Game seconds the match may take to start, and to show its result once it has ended.
constexpr double kStartLimit = 30;
constexpr double kEndLimit = 120;
constexpr int kTutorialActionLimit = 100;
// What taking a jelly is worth beyond its goal piece: it also keeps the jelly from spreading.
constexpr int kJellyBonus = 2;
// Taps the exact strategy plays out each time, the look-ahead's best first. Their copies run side
// by side.
constexpr size_t kTrialCandidates = 8;

using Cell = std::pair<int, int>;

// One tap the bot could play, with what it would do for the goals.
struct Choice {
    Item* piece = nullptr;
    int goalHits = 0;  // pieces an open goal counts that the tap takes or hits
    int size = 0;      // pieces it takes (the group, or the special's reach)
    int nextHits = 0;  // goal pieces the next tap could then serve that this tap does not hit
    int next = 0;      // the largest group left once the pieces above have fallen into the taken cells
};

// A goal piece the look-ahead follows, and the colour whose blasts pick it (None: any).
struct Target {
    const Item* piece;
    ItemType colour;
    int tag = 0;  // its mark in the colour model when it falls, else 0
    bool ground = false;  // collected by reaching the ground: served by groups beneath it
};

// The board's colours as a grid, to see which group a tap leaves for the next one: the taken
// cells empty, the pieces above fall into them, and what the board deals in is not known yet.
class ColourModel {
public:
    static constexpr int kWall = -1;   // a hole, or a piece that does not fall
    static constexpr int kEmpty = -2;  // taken, or not dealt yet
    static constexpr int kPiece = -3;  // a piece that falls but joins no group
    static constexpr int kFirstTag = -100;  // from here down: marked pieces that fall and join no group
    static constexpr int kSpecial = -10000;  // a rocket or a bomb that falls: kSpecial - its type

    ColourModel(int width, int height) : w_(width), h_(height), cells_(static_cast<size_t>(width * height), kWall) {}

    int& at(int x, int y) { return cells_[static_cast<size_t>(x * h_ + y)]; }
    int at(int x, int y) const { return cells_[static_cast<size_t>(x * h_ + y)]; }

    // Pieces fall straight down through emptied cells until a wall stops them.
    void Fall() {
        for (int x = 0; x < w_; ++x) {
            int floor = 0;  // the lowest cell a falling piece may reach
            for (int y = 0; y < h_; ++y) {
                const int v = at(x, y);
                if (v == kWall) {
                    floor = y + 1;
                } else if (v != kEmpty) {
                    while (floor < y && at(x, floor) != kEmpty) ++floor;
                    if (floor < y) {
                        at(x, floor) = v;
                        at(x, y) = kEmpty;
                    }
                    ++floor;
                }
            }
        }
    }

    // The size of the group each cell's block belongs to (0 for no block).
    std::vector<int> GroupSizes() const {
        std::vector<int> size(cells_.size(), 0);
        std::vector<size_t> members;
        std::vector<Cell> stack;
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y) {
                const int colour = at(x, y);
                if (colour < 0 || size[static_cast<size_t>(x * h_ + y)]) continue;
                members.clear();
                stack.assign(1, {x, y});
                size[static_cast<size_t>(x * h_ + y)] = -1;
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    members.push_back(static_cast<size_t>(cx * h_ + cy));
                    for (auto [dx, dy] : {Cell{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_ || at(nx, ny) != colour) continue;
                        if (size[static_cast<size_t>(nx * h_ + ny)]) continue;
                        size[static_cast<size_t>(nx * h_ + ny)] = -1;
                        stack.push_back({nx, ny});
                    }
                }
                for (size_t m : members) size[m] = static_cast<int>(members.size());
            }
        return size;
    }
    int GroupSizeAt(const std::vector<int>& sizes, int x, int y) const {
        return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0 : sizes[static_cast<size_t>(x * h_ + y)];
    }

    // The cell holding a marked piece; x and y are left as they are when none does.
    void Find(int value, int& x, int& y) const {
        for (int i = 0; i < w_ * h_; ++i)
            if (cells_[static_cast<size_t>(i)] == value) {
                x = i / h_;
                y = i % h_;
                return;
            }
    }

    int LargestGroup() const {
        const std::vector<int> sizes = GroupSizes();
        return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    }

private:
    int w_, h_;
    std::vector<int> cells_;
};

class Player {
public:
    explicit Player(const PlayOptions& options)
        : o_(options), ahead_(options.strategy != Strategy::OneStep), exact_(options.strategy == Strategy::Exact) {}

    PlayResult Run() {
        PlayResult r = Play();
        // A copy made to try a tap reports how its play ended and leaves: what it would tear down
        // belongs to the play that made it.
        if (trialCopy_ >= 0) Report(r);
        return r;
    }

    ~Player() {
        pipeline_.Uninstall();
        world_.reset();
        engine::Input::Reset();
        BoardRandom::SetClockSeedSource(nullptr);
    }

private:
    PlayResult Play() {
        PrepareProcess();
        // A candidate that is no level must not fall back to the shipped file of its number.
        if (!parseError_.empty()) return Fail(parseError_);
        world_ = std::make_unique<engine::World>();
        RegisterGameScenes(*world_);
        // A fresh player on this level: the wallet persists across the scene load.
        auto& wallet = world_->CreateObject("Resource Manager").AddComponent<ResourceManager>();
        wallet.SetResourceValue(ResourceType::CurrentLevel, o_.level);
        if (!world_->scenes().LoadScene("MatchScene")) return Fail("the match scene is not registered");

        if (!StepUntil([this] { return Match() && Match()->isStarted(); }, kStartLimit))
            return Fail("the match did not start");
        match_ = Match();
        grid_ = match_->itemGrid.get();
        if (!grid_ || grid_->gridWidth == 0) return Fail("the level has no board");
        result_.movesGiven = match_->Moves();
        if (!Settle()) return End(Outcome::Locked, "the loaded level does not come to rest");
        if (!o_.picture.empty()) Picture(o_.picture);

        int tutorialActions = 0;
        while (true) {
            if (Ended()) return Finish();
            if (match_->Moves() <= 0) return AwaitLoss();
            if (MatchTutorialHooks::Active()) {
                // A player follows the steps: the tool a step points at, the piece it accepts, or a
                // tap anywhere for a step that only shows something.
                if (++tutorialActions > kTutorialActionLimit)
                    return End(Outcome::Stuck, "the tutorial did not let go after " + std::to_string(kTutorialActionLimit) + " actions");
                if (FollowTutorialStep()) continue;
            }
            std::optional<Choice> choice = exact_ && !decided_ ? ChooseByTrial() : Choose();
            if (!choice) {
                // The board's own no-move check may still answer for a board without a group.
                if (StepUntil([this] { return Ended(); }, 2)) return Finish();
                return End(Outcome::Stuck, (refused_.empty() ? "nothing to tap" : firstRefusal_) + " with " +
                                               std::to_string(match_->Moves()) + " moves left");
            }
            const int before = match_->Moves();
            const bool duringTutorial = MatchTutorialHooks::Active();
            if (!TapPiece(*choice->piece)) return End(Outcome::Stuck, detail_);
            if (match_->Moves() < before) {
                ++result_.movesPlayed;
                refused_.clear();
            } else if (!Ended() && !duringTutorial) {
                // The match took no move from this tap: the bot tries the others before it gives up.
                refused_.insert(choice->piece);
                ++result_.refusedTaps;
                if (refused_.size() == 1) {
                    const Item& p = *choice->piece;
                    firstRefusal_ = "the tap on the " + ItemTypeName(p.itemType) + " at " + std::to_string(p.x) + "," +
                                    std::to_string(p.y) + " played no move";
                }
            }
            if (!Settle()) return End(Outcome::Locked, "the board did not come to rest after move " +
                                                           std::to_string(result_.movesPlayed));
            if (!o_.picture.empty() && o_.pictureAfterMoves > 0 && result_.movesPlayed == o_.pictureAfterMoves) {
                std::filesystem::path p = o_.picture;
                p.replace_filename(p.stem().string() + "-after" + std::to_string(o_.pictureAfterMoves) +
                                   p.extension().string());
                Picture(p);
            }
        }
    }

    // Process-wide state a previous play (or program) left: the parsed level list, the boosters,
    // the save data.
    void PrepareProcess() {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        PlayerPrefsHelper::ResetInMemoryStore();
        engine::Input::Reset();
        engine::Screen::SetSize(o_.screenWidth, o_.screenHeight);
        GameMatch::boosters.reset();
        GameMatch::LevelsInfo.clear();
        if (!o_.levelText.empty()) {
            // The candidate stands in the list at the place the match takes for this level.
            std::string error;
            auto json = engine::codec::ParseJson(o_.levelText, &error);
            if (json && json->is_object()) {
                GameMatch::LevelsInfo.assign(static_cast<size_t>(std::min(std::max(o_.level, 1), 601)), *json);
            } else {
                parseError_ = "the level text is not a JSON object" + (error.empty() ? "" : ": " + error);
            }
        }
        const uint32_t seed = o_.seed;
        BoardRandom::SetClockSeedSource([seed] { return seed; });
        BoardRandom::Seed(seed);
    }

    static GameMatch* Match() { return GameMatch::Instance(); }

    void Frame() {
        world_->Step(kStep);
        ++result_.frames;
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int64_t frames = static_cast<int64_t>(seconds / kStep);
        for (int64_t i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    bool AtRest() const {
        return !grid_->processingItems && grid_->IsBoardUnlocked() && !grid_->HasAnyWaitingItemForUnlockBoard();
    }
    bool Settle() {
        // A tap's first effects start in the frame after it.
        Frame();
        return StepUntil([this] { return AtRest() || Ended(); }, o_.settleLimitSeconds);
    }

    bool WindowShown(const char* name) const {
        WindowManager* windows = WindowManager::Instance();
        return windows && windows->isWindowShown(name);
    }
    bool Ended() const {
        return match_->isEnded() || WindowShown("OutOfMovesWindow") || WindowShown("MatchTryAgainWindow");
    }

    // ---- the end ----

    PlayResult Finish() {
        result_.movesLeft = match_->Moves();
        result_.score = match_->Score();
        if (grid_->AreGoalsCompleted() && match_->isEnded()) {
            // The victory turns the moves left into rockets before the result shows the stars.
            if (!StepUntil([this] { return WindowShown("MatchVictoryWindow"); }, kEndLimit))
                return End(Outcome::Locked, "the victory never showed its result");
            result_.stars = GameMatch::lastMatchResult.starCount;
            result_.score = GameMatch::lastMatchResult.point;
            result_.outcome = Outcome::Won;
            return result_;
        }
        if (WindowShown("OutOfMovesWindow")) return End(Outcome::OutOfMoves, "");
        return End(Outcome::NoMove, "the board had no possible move");
    }

    PlayResult AwaitLoss() {
        // The match waits for the board and any piece's pending work (at most 10 s) first.
        if (!StepUntil([this] { return Ended(); }, o_.settleLimitSeconds + 15))
            return End(Outcome::Locked, "out of moves, but the match never decided the level");
        return Finish();
    }

    PlayResult End(Outcome outcome, std::string detail) {
        result_.outcome = outcome;
        result_.detail = std::move(detail);
        if (grid_) {
            // What the level still asked for.
            for (const ItemGrid::Goal& g : grid_->goals) {
                int need = 0;
                grid_->IsGoalCompleted(g.itemType, need);
                if (need > 0) result_.goalsOpen.push_back(ItemTypeName(g.itemType) + " " + std::to_string(need) + "/" +
                                                          std::to_string(g.count));
            }
        }
        if (match_) {
            result_.movesLeft = match_->Moves();
            if (outcome != Outcome::Won) result_.stars = 0;
        }
        return result_;
    }
    PlayResult Fail(std::string why) {
        return End(Outcome::Failed, parseError_.empty() ? std::move(why) : parseError_);
    }

    // ---- the choice ----

    Item* At(int x, int y) const {
        const CellInfo* c = grid_->GetCell(x, y);
        return c ? c->content() : nullptr;
    }
    static bool Tappable(const Item& i) {
        const engine::Collider2D* c = i.collider.get();
        return !i.isLocked() && !i.isSuspended && (!c || c->enabled());
    }
    bool GoalOpen(ItemType type) const {
        int need = 0;
        return !grid_->IsGoalCompleted(GoalKeyOf(type), need) && need > 0;
    }
    bool GoalOpenForKey(ItemType key) const {
        int need = 0;
        return !grid_->IsGoalCompleted(key, need) && need > 0;
    }
    bool TutorialAccepts(Item& i) const {
        if (!MatchTutorialHooks::Active() || !MatchTutorialHooks::IsClickOnItemAcceptable) return true;
        return MatchTutorialHooks::IsClickOnItemAcceptable(i);
    }

    // What a piece hit by the tap gives the goals: its own key, a caged content's, or a producer's.
    int HitValue(const Item& i) const {
        const ItemType t = i.itemType;
        if (GoalOpen(t)) return 1;
        if (const int n = ToInt(t); (n >= 100 && n <= 126) || n == 1057) {
            // A cage counts when what it holds is wanted.
            for (int content = 2; content < 100; ++content)
                if (CageOf(ToItemType(content)) == t && GoalOpen(ToItemType(content))) return 1;
        }
        const int n = ToInt(t);
        if ((n == 83 || (n >= 90 && n <= 95)) && GoalOpenForKey(ItemType::Ball)) return 1;
        if ((n == 87 || n == 89) && (GoalOpenForKey(ItemType::BowlingItem) || GoalOpenForKey(ItemType::BowlingBall))) return 1;
        if (n == 49 && GoalOpenForKey(ItemType::Pickable_Carrot)) return 1;
        if (n == 82 && GoalOpenForKey(ItemType::Pickable_Potato)) return 1;
        if (n == 85 && GoalOpenForKey(ItemType::Honey)) return 1;
        // The fish and the balloon thrower blow their pieces onto the board only while the goal
        // needs more of them than the board holds.
        if (ahead_ && t == ItemType::Fish && Short(ItemType::Bubble)) return 1;
        if (ahead_ && t == ItemType::BalloonThrower && Short(ItemType::Pickable_Balloon)) return 1;
        return 0;
    }

    // True when the goal of `key` needs more than the board now holds of it.
    bool Short(ItemType key) const {
        int need = 0;
        if (grid_->IsGoalCompleted(key, need) || need <= 0) return false;
        return static_cast<int>(grid_->GetItemsOfType(key).size()) < need;
    }

    // Whether a blast of `colour` blocks next to the piece picks it: an egg after its first hit, a
    // coloured balloon or box answer only to their colour. (A piece that rides to the ground is
    // never picked, but a blast beside it still counts: clearing round it opens its column.)
    static bool PickedBy(const Item& piece, ItemType colour) {
        const auto* p = dynamic_cast<const Item_SimplePickable*>(&piece);
        return !p || p->PickableOnlyBy == ItemType::None || p->PickableOnlyBy == colour;
    }

    // Overlays that fill no cell (bubbles) stand over the piece in that cell.
    void AddOverlaysAt(int x, int y, std::set<const Item*>& hit) const {
        for (const auto& r : grid_->gridItems)
            if (const Item* i = r.get(); i && !i->fillSpace && i->x == x && i->y == y) hit.insert(i);
    }

    static bool IsGroundPiece(ItemType t) {
        return t == ItemType::PickableOnGround_Bear || t == ItemType::PickableOnGround_BigBear;
    }

    // Pieces no blast of blocks picks: only specials and boosters reach them.
    static bool OnlySpecialsReach(ItemType t) {
        return t == ItemType::IronBox || t == ItemType::Bowling || t == ItemType::BowlingBall || t == ItemType::Cage_IronBox;
    }
    bool SpecialOnlyGoalOpen() const {
        for (const auto& r : grid_->gridItems)
            if (const Item* i = r.get(); i && OnlySpecialsReach(i->itemType) && HitValue(*i) > 0) return true;
        return false;
    }

    int Score(const std::set<const Item*>& hit, bool byBlast) const {
        int hits = 0;
        std::map<ItemType, int> blocksOfGoal;
        bool jelly = false;
        for (const Item* i : hit) {
            if (i->isBlock()) ++blocksOfGoal[i->itemType];
            else if (!byBlast || !OnlySpecialsReach(i->itemType)) {
                const int v = HitValue(*i);
                hits += v;
                jelly = jelly || (v > 0 && i->itemType == ItemType::Pickable_Jelly);
            }
        }
        // A move that takes no jelly lets it spread, and its goal grows with it.
        if (jelly && ahead_) hits += kJellyBonus;
        for (const auto& [type, count] : blocksOfGoal) {
            int need = 0;
            if (!grid_->IsGoalCompleted(type, need)) hits += std::min(count, need);
        }
        return hits;
    }

    // Collectibles that ride down to the bottom row: a cleared cell beneath one brings it closer
    // (looking ahead, every such cell counts: each is a row nearer).
    int GroundHits(const std::vector<Cell>& cleared) const {
        int hits = 0;
        for (const auto& r : grid_->gridItems) {
            const Item* i = r.get();
            if (!i) continue;
            if (!IsGroundPiece(i->itemType) || !GoalOpen(i->itemType)) continue;
            int beneath = 0;
            for (const auto& [x, y] : cleared)
                if (x >= i->x && x < i->x + i->width && y < i->y) ++beneath;
            if (!ahead_) hits += std::min(beneath, 1);
            else if (i->width == 1) hits += beneath;
            else hits += RowsClearedBeneath(*i, cleared);
        }
        return hits;
    }

    // A wide piece drops a row only when the cells right beneath it are all cleared at once: the
    // pieces above it fall through it into any one cleared alone. The rows it would drop.
    static int RowsClearedBeneath(const Item& piece, const std::vector<Cell>& cleared) {
        const std::set<Cell> gone(cleared.begin(), cleared.end());
        int rows = 0;
        for (int y = piece.y - 1; y >= 0; --y, ++rows)
            for (int x = piece.x; x < piece.x + piece.width; ++x)
                if (!gone.count({x, y})) return rows;
        return rows;
    }

    bool BeneathGroundPiece(const Item& at) const {
        for (const auto& r : grid_->gridItems)
            if (const Item* i = r.get(); i && IsGroundPiece(i->itemType) && GoalOpen(i->itemType) && at.x >= i->x &&
                                         at.x < i->x + i->width && at.y < i->y)
                return true;
        return false;
    }

    // Whether a rocket or bomb made by a group of `size` tapped at `at` would reach a piece only
    // specials reach. The special drops by the group's cells beneath it in its column.
    bool AimsAtTarget(const Item& at, const std::vector<Item*>& group) const {
        const GameConfig& cfg = grid_->gameConfig;
        const int size = static_cast<int>(group.size());
        int y = at.y;
        for (const Item* g : group)
            if (g->x == at.x && g->y < at.y) --y;
        for (const auto& r : grid_->gridItems) {
            const Item* t = r.get();
            if (!t || t->isSuspended || !OnlySpecialsReach(t->itemType) || HitValue(*t) <= 0) continue;
            const bool inColumn = at.x >= t->x && at.x < t->x + t->width;
            const bool inRow = y >= t->y && y < t->y + t->height;
            if (size <= cfg.rocketCreationChainMaxCount) {
                if (inColumn || inRow) return true;
            } else if (size <= cfg.bombCreationChainMaxCount) {
                const int range = cfg.bombExplodeRange;
                if (at.x >= t->x - range && at.x < t->x + t->width + range && y >= t->y - range &&
                    y < t->y + t->height + range)
                    return true;
            } else {
                return true;  // a disco ball reaches a whole colour
            }
        }
        return false;
    }

    std::optional<Choice> GroupChoice(Item& start, std::set<const Item*>& seen, const ColourModel& model,
                                      const std::vector<Target>& targets) const {
        std::vector<Item*> group;
        start.GetSameTypeCountAroundRecursive(&start, group);
        for (Item* g : group) seen.insert(g);
        if (group.size() < 2) return std::nullopt;
        std::set<const Item*> hit(group.begin(), group.end());
        std::vector<Cell> cells;
        for (const Item* g : group) {
            cells.push_back({g->x, g->y});
            AddOverlaysAt(g->x, g->y, hit);
            for (auto [dx, dy] : {Cell{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (const Item* n = At(g->x + dx, g->y + dy); n && !n->isBlock() && (!ahead_ || PickedBy(*n, start.itemType)))
                    hit.insert(n);
        }
        Choice c;
        c.size = static_cast<int>(group.size());
        c.goalHits = Score(hit, true) + GroundHits(cells);
        if (ahead_) LookAhead(model, group, hit, targets, c);
        // The tap on the group's first piece that a running tutorial accepts.
        for (Item* g : group)
            if (Tappable(*g) && TutorialAccepts(*g) && !refused_.count(g)) {
                c.piece = g;
                break;
            }
        if (!c.piece) return std::nullopt;
        // A group that makes a special is worth a goal piece when only specials reach one, and one
        // more when it is tapped where the special will reach it.
        if (c.size >= grid_->gameConfig.rocketCreationChainMinCount && SpecialOnlyGoalOpen()) {
            c.goalHits += 1;
            for (Item* g : group)
                if (ahead_ && Tappable(*g) && TutorialAccepts(*g) && !refused_.count(g) && AimsAtTarget(*g, group)) {
                    c.piece = g;
                    c.goalHits += 1;
                    break;
                }
        }
        // A special made beneath a piece that rides down to the ground clears its way down.
        if (ahead_ && c.size >= grid_->gameConfig.rocketCreationChainMinCount)
            for (Item* g : group)
                if (Tappable(*g) && TutorialAccepts(*g) && !refused_.count(g) && BeneathGroundPiece(*g)) {
                    c.piece = g;
                    c.goalHits += 1;
                    break;
                }
        return c;
    }

    // What a special's own blast would reach: its row or column, the bomb's square, the disco
    // ball's colour. Combos with a neighbouring special reach further; these figures undercount them.
    std::optional<Choice> SpecialChoice(Item& s) const {
        if (!Tappable(s) || !TutorialAccepts(s)) return std::nullopt;
        std::set<const Item*> hit;
        std::vector<Cell> cells;
        auto take = [&](int x, int y) {
            if (Item* i = At(x, y); i && i != &s) hit.insert(i);
            AddOverlaysAt(x, y, hit);
            cells.push_back({x, y});
        };
        const ItemType t = s.itemType;
        if (t == ItemType::HorizontalRocket) {
            for (int x = 0; x < grid_->gridWidth; ++x) take(x, s.y);
        } else if (t == ItemType::VerticalRocket) {
            for (int y = 0; y < grid_->gridHeight; ++y) take(s.x, y);
        } else if (t == ItemType::Bomb) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) take(s.x + dx, s.y + dy);
        } else if (IsDiscoBallType(t)) {
            const ItemType colour = BlockOfColour(ToInt(t) - ToInt(ItemType::DiscoBall_Blue));
            for (int x = 0; x < grid_->gridWidth; ++x)
                for (int y = 0; y < grid_->gridHeight; ++y)
                    if (const Item* i = At(x, y); i && i->itemType == colour) take(x, y);
        } else {
            take(s.x, s.y);
        }
        Choice c;
        c.piece = &s;
        c.size = static_cast<int>(hit.size());
        c.goalHits = Score(hit, false) + GroundHits(cells);
        return c;
    }

    ColourModel Model() const {
        ColourModel m(grid_->gridWidth, grid_->gridHeight);
        for (int x = 0; x < grid_->gridWidth; ++x)
            for (int y = 0; y < grid_->gridHeight; ++y) {
                const CellInfo* cell = grid_->GetCell(x, y);
                if (!cell || cell->isHole()) continue;
                const Item* i = cell->content();
                if (!i) m.at(x, y) = ColourModel::kEmpty;
                else if (i->isBlock()) m.at(x, y) = ToInt(i->itemType);
                else if (i->isRocket() || i->isBomb()) m.at(x, y) = ColourModel::kSpecial - ToInt(i->itemType);
                else if (!i->isStaticObject && i->width == 1 && i->height == 1) m.at(x, y) = ColourModel::kPiece;
            }
        return m;
    }

    // The goal pieces blasts pick; those that fall are marked in the model to be found again.
    std::vector<Target> GoalTargets(ColourModel& model) const {
        std::vector<Target> out;
        std::set<const Item*> seen;
        for (int x = 0; x < grid_->gridWidth; ++x)
            for (int y = 0; y < grid_->gridHeight; ++y) {
                const Item* i = At(x, y);
                if (!i || i->isBlock() || !seen.insert(i).second) continue;
                if (OnlySpecialsReach(i->itemType) || HitValue(*i) <= 0) continue;
                const auto* p = dynamic_cast<const Item_SimplePickable*>(i);
                const bool ground = IsGroundPiece(i->itemType);
                if (!p && !ground) continue;
                Target t{i, p ? p->PickableOnlyBy : ItemType::None};
                t.ground = ground;
                if (model.at(x, y) == ColourModel::kPiece) {
                    t.tag = ColourModel::kFirstTag - static_cast<int>(out.size());
                    model.at(x, y) = t.tag;
                }
                out.push_back(t);
            }
        return out;
    }

    // What the board is left with once the group's cells are taken and the pieces above have
    // fallen: the largest group, and the goal pieces (other than those this tap hits) that a group
    // of a colour picking them then touches or a rocket or bomb then reaches.
    void LookAhead(ColourModel model, const std::vector<Item*>& group, const std::set<const Item*>& hit,
                   const std::vector<Target>& targets, Choice& c) const {
        for (const Item* g : group) model.at(g->x, g->y) = ColourModel::kEmpty;
        model.Fall();
        c.next = model.LargestGroup();
        if (targets.empty()) return;
        const std::vector<int> sizes = model.GroupSizes();
        // The rockets and bombs the board is then left with, and what their blasts reach.
        std::vector<std::tuple<ItemType, int, int>> specials;
        for (int x = 0; x < grid_->gridWidth; ++x)
            for (int y = 0; y < grid_->gridHeight; ++y)
                if (const int v = model.at(x, y); v <= ColourModel::kSpecial)
                    specials.emplace_back(ToItemType(ColourModel::kSpecial - v), x, y);
        const int range = grid_->gameConfig.bombExplodeRange;
        auto blasted = [&](int x, int y) {
            for (const auto& [type, sx, sy] : specials) {
                if (type == ItemType::HorizontalRocket ? y == sy
                    : type == ItemType::VerticalRocket ? x == sx
                                                       : std::abs(x - sx) <= range && std::abs(y - sy) <= range)
                    return true;
            }
            return false;
        };
        for (const Target& t : targets) {
            if (hit.count(t.piece)) continue;
            const Item& p = *t.piece;
            int px = p.x, py = p.y;
            if (t.tag) model.Find(t.tag, px, py);
            bool reached = false;
            if (t.ground && p.width > 1) {
                // Every cell right beneath it in reach at once.
                reached = py > 0;
                for (int x = px; x < px + p.width && reached; ++x)
                    reached = model.GroupSizeAt(sizes, x, py - 1) >= 2 || blasted(x, py - 1);
                c.nextHits += reached;
                continue;
            }
            if (t.ground) {
                for (int x = px; x < px + p.width && !reached; ++x)
                    for (int y = 0; y < py && !reached; ++y)
                        reached = model.GroupSizeAt(sizes, x, y) >= 2 || blasted(x, y);
                c.nextHits += reached;
                continue;
            }
            for (int x = px; x < px + p.width && !reached; ++x)
                for (int y = py; y < py + p.height && !reached; ++y) reached = blasted(x, y);
            for (int x = px - 1; x <= px + p.width && !reached; ++x)
                for (int y = py - 1; y <= py + p.height && !reached; ++y) {
                    const bool side = (x >= px && x < px + p.width) != (y >= py && y < py + p.height);
                    if (!side || model.GroupSizeAt(sizes, x, y) < 2) continue;
                    const int colour = model.at(x, y);
                    reached = t.colour == ItemType::None || colour == ToInt(t.colour);
                }
            c.nextHits += reached;
        }
    }

    // Every tap the board offers, the best first by the strategy's rule (the first found among equals).
    std::vector<Choice> Candidates() const {
        std::vector<Choice> all;
        const int specialSize = grid_->gameConfig.rocketCreationChainMinCount;
        // Blocks taken in this move and the next; a next group big enough for a special counts more.
        auto twoMoves = [specialSize](const Choice& c) { return c.size + c.next + (c.next >= specialSize ? 3 : 0); };
        auto better = [&](const Choice& a, const Choice& b) {
            if (a.goalHits != b.goalHits) return a.goalHits > b.goalHits;
            if (ahead_ && a.nextHits != b.nextHits) return a.nextHits > b.nextHits;
            if (ahead_ && twoMoves(a) != twoMoves(b)) return twoMoves(a) > twoMoves(b);
            return a.size > b.size;
        };
        ColourModel model = ahead_ ? Model() : ColourModel(0, 0);
        const std::vector<Target> targets = ahead_ ? GoalTargets(model) : std::vector<Target>{};
        std::set<const Item*> seen;
        for (int x = 0; x < grid_->gridWidth; ++x)
            for (int y = 0; y < grid_->gridHeight; ++y) {
                Item* i = At(x, y);
                if (!i || seen.count(i) || refused_.count(i)) continue;
                std::optional<Choice> c;
                if (i->isBlock()) c = GroupChoice(*i, seen, model, targets);
                else if (IsSpecialType(i->itemType) || IsComboType(i->itemType)) c = SpecialChoice(*i);
                seen.insert(i);
                if (c) all.push_back(*c);
            }
        std::stable_sort(all.begin(), all.end(), better);
        if (all.empty() && MatchTutorialHooks::Active()) {
            // A tutorial step may point at a single piece: the first one it accepts.
            for (const auto& r : grid_->gridItems)
                if (Item* i = r.get(); i && i->fillSpace && !refused_.count(i) && Tappable(*i) && TutorialAccepts(*i))
                    return {Choice{i, 0, 1}};
        }
        return all;
    }

    std::optional<Choice> Choose() const {
        const std::vector<Choice> all = Candidates();
        if (all.empty()) return std::nullopt;
        return all.front();
    }

    // ---- the trials ----

    // How a copy's play of one candidate tap ended.
    struct Outlook {
        int32_t valid = 0;  // 0: no report (the copy could not be made, or died)
        int32_t won = 0;
        int32_t movesLeft = 0;
        int64_t needed = 0;      // the open goals' counts still needed, each as a share of its goal
        int32_t groundRows = 0;  // rows the open goals' pieces that ride to the ground still had to go
    };
    static constexpr int64_t kShare = 1 << 20;

    // A win first, with the most moves left; else the least left to do. Equal ends keep the
    // look-ahead's order.
    static bool Better(const Outlook& a, const Outlook& b) {
        if (a.valid != b.valid) return a.valid > b.valid;
        if (a.won != b.won) return a.won > b.won;
        if (a.won) return a.movesLeft > b.movesLeft;
        if (a.needed != b.needed) return a.needed < b.needed;
        if (a.groundRows != b.groundRows) return a.groundRows < b.groundRows;
        return a.movesLeft > b.movesLeft;
    }

    Outlook Observe(const PlayResult& r) const {
        Outlook o;
        o.valid = 1;
        o.won = r.won();
        o.movesLeft = r.movesLeft;
        if (!grid_) return o;
        for (const ItemGrid::Goal& g : grid_->goals) {
            int need = 0;
            if (grid_->IsGoalCompleted(g.itemType, need) || need <= 0 || g.count <= 0) continue;
            o.needed += need * kShare / g.count;
        }
        for (const auto& i : grid_->gridItems)
            if (i && IsGroundPiece(i->itemType) && GoalOpen(i->itemType)) o.groundRows += i->y;
        // A play that locked or got stuck ends worse than any that ran out of moves.
        if (r.outcome == Outcome::Locked || r.outcome == Outcome::Stuck || r.outcome == Outcome::Failed) o.needed = INT64_MAX;
        return o;
    }

    void Report(const PlayResult& r) {
        const Outlook o = Observe(r);
        const char* p = reinterpret_cast<const char*>(&o);
        for (size_t left = sizeof o; left > 0;) {
            const ssize_t n = write(trialCopy_, p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }

    // A forked copy holds only the thread that made it; any other would be missing there, halfway
    // through whatever it held.
    static bool SingleThreaded() {
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks) return false;
        int n = 0;
        while (const dirent* e = readdir(tasks))
            if (e->d_name[0] != '.') ++n;
        closedir(tasks);
        return n == 1;
    }

    // The look-ahead's best few taps are each played in a forked copy of the process, and each
    // copy plays on with the look-ahead to the level's end: the game is the same from the same
    // state, so a copy sees the refills, the specials and the obstacles' turns exactly as the real
    // play will. The tap whose play ends best is played. Once one ends in a win the bot has that
    // win in hand: it plays the tap and then the look-ahead's own choices, which repeat it move
    // for move, with no more copies. (The look-ahead's own first choice is among the trials, so
    // the bot never ends worse than the look-ahead would from here.)
    std::optional<Choice> ChooseByTrial() {
        std::vector<Choice> all = Candidates();
        if (all.size() <= 1 || !SingleThreaded()) return all.empty() ? std::nullopt : std::optional<Choice>(all.front());
        if (all.size() > kTrialCandidates) all.resize(kTrialCandidates);
        std::fflush(nullptr);
        std::vector<std::pair<pid_t, int>> copies;
        for (const Choice& c : all) {
            copies.push_back(Spawn());
            if (copies.back().first == 0) {
                // The copy: it plays this tap, then the look-ahead's choices.
                decided_ = true;
                o_.picture.clear();
                return c;
            }
        }
        size_t best = 0;
        std::vector<Outlook> ends;
        for (const auto& [pid, fd] : copies) ends.push_back(Collect(pid, fd));
        for (size_t k = 1; k < ends.size(); ++k)
            if (Better(ends[k], ends[best])) best = k;
        decided_ = ends[best].valid && ends[best].won;
        return all[best];
    }

    // A copy of the process: {0, -1} in the copy, {its pid, the read end of its pipe} in the play
    // that made it, {-1, -1} when none could be made.
    std::pair<pid_t, int> Spawn() {
        int fds[2];
        if (pipe(fds) != 0) return {-1, -1};
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return {-1, -1};
        }
        if (pid == 0) {
            close(fds[0]);
            trialCopy_ = fds[1];
            return {0, -1};
        }
        close(fds[1]);
        return {pid, fds[0]};
    }

    static Outlook Collect(pid_t pid, int fd) {
        if (pid < 0) return {};
        Outlook o;
        char* p = reinterpret_cast<char*>(&o);
        size_t got = 0;
        while (got < sizeof o) {
            const ssize_t n = read(fd, p + got, sizeof o - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        return got == sizeof o ? o : Outlook{};
    }

    // ---- the tutorial ----

    // True when it acted on a step that asks for no board piece: a tool button or a tap anywhere.
    bool FollowTutorialStep() {
        if (MatchTutorialHooks::IsClickOnToolAcceptable) {
            for (int t = 2; t <= 5; ++t) {
                if (!MatchTutorialHooks::IsClickOnToolAcceptable(t)) continue;
                if (match_->GetActiveToolType() == static_cast<GameMatch::ToolType>(t)) return false;
                // What the tool's button does.
                match_->ActiveTool(static_cast<GameMatch::ToolType>(t));
                Settle();
                return true;
            }
        }
        if (Choose()) return false;
        const engine::Vec2 centre{o_.screenWidth * 0.5f, o_.screenHeight * 0.5f};
        engine::Input::QueuePointerDown(centre);
        Frame();
        engine::Input::QueuePointerUp(centre);
        Frame();
        Settle();
        return true;
    }

    // ---- the finger ----

    bool TapPiece(Item& piece) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            detail_ = "the match scene has no camera";
            return false;
        }
        // The middle of the piece's footprint, on the screen.
        const engine::Vec3 centre{piece.x + (piece.width - 1) * 0.5f, piece.y + (piece.height - 1) * 0.5f, 0};
        const engine::Vec2 at = camera->WorldToScreenPoint(centre);
        // Another piece's collider over it (one passing by, a large neighbour): no tap this time.
        if (GameMatchTool::ItemUnderPointer({at.x, at.y, 0}) != &piece) return true;
        engine::Input::QueuePointerDown(at);
        Frame();
        engine::Input::QueuePointerUp(at);
        Frame();
        return true;
    }

    // ---- pictures ----

    void Picture(const std::filesystem::path& path) {
        if (!device_) device_ = engine::RenderDevice::CreateHeadless(o_.screenWidth, o_.screenHeight);
        if (!device_) return;
        if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
        pipeline_.Install(*world_, *device_);
        pipeline_.CaptureNextFrame(path.string());
        Frame();
        pipeline_.Uninstall();
    }

    PlayOptions o_;
    const bool ahead_;  // the look-ahead's model (alone or under the trials); else the one-step rule
    const bool exact_;  // the trials
    bool decided_ = false;  // a trial's play is known to win, or this is a copy playing one out
    int trialCopy_ = -1;    // in a copy: where it reports its end
    PlayResult result_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::RenderDevice> device_;
    engine::RenderPipeline pipeline_;
    GameMatch* match_ = nullptr;
    ItemGrid* grid_ = nullptr;
    std::string parseError_;
    std::string detail_;
    // Pieces whose tap played no move since the last move, and what the first such tap was.
    std::set<const Item*> refused_;
    std::string firstRefusal_;
};

}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won: return "won";
        case Outcome::OutOfMoves: return "out of moves";
        case Outcome::NoMove: return "no move";
        case Outcome::Locked: return "locked";
        case Outcome::Stuck: return "stuck";
        case Outcome::Failed: return "failed";
    }
    return "?";
}

PlayResult Play(const PlayOptions& options) {
    Player player(options);
    return player.Run();
}

int ShippedLevelCount() { return static_cast<int>(ReadShippedLevels().size()); }

std::string WithGeneratedBorders(const std::string& levelText, std::string& error) {
    auto json = engine::codec::ParseOrderedJson(levelText, &error);
    if (!json || !json->is_object()) {
        if (error.empty()) error = "the level text is not a JSON object";
        return {};
    }
    engine::World world;
    engine::GameObject& root = world.CreateObject("ItemGrid");
    ItemGrid& grid = BoardSetup::Build(root, GameConfig::LoadAsset());
    const int level = json->value("level", 0);
    grid.LoadLevel(level, engine::codec::ParseJson(levelText).value());
    if (grid.gridWidth == 0) {
        error = "the level has no board";
        return {};
    }
    engine::GameObject& host = root.CreateChild("BorderGenerator");
    auto& generator = host.AddComponent<GridBorderGenerator>();
    ItemCatalogue::Configure(generator);
    generator.itemGrid = engine::Ref<ItemGrid>(&grid);
    // The outline of the board, then of its holes.
    generator.cellType = CellType::Empty;
    generator.Generate(true);
    generator.cellType = CellType::Filled;
    generator.Generate(false);
    engine::codec::OrderedJson borders = engine::codec::OrderedJson::array();
    for (size_t i = 0; i < host.childCount(); ++i) {
        engine::GameObject* piece = host.child(i);
        if (piece->IsDestroying()) continue;
        const Border* b = piece->GetComponent<Border>();
        if (!b) continue;
        const engine::Vec3 p = piece->transform().position();
        const engine::Vec3 s = piece->transform().localScale();
        borders.push_back({{"x", p.x}, {"y", p.y}, {"width", s.x}, {"height", s.y}, {"type", static_cast<int>(b->itemType)}});
    }
    (*json)["borders"] = std::move(borders);
    return json->dump();
}

std::vector<PieceKind> PlaceableTypes() {
    engine::World world;
    engine::GameObject& root = world.CreateObject("ItemGrid");
    ItemGrid& grid = BoardSetup::Build(root, GameConfig::LoadAsset());
    std::vector<PieceKind> out;
    for (int t = 2; t < 20000; ++t)
        if (const ItemPrefab* p = grid.itemFactory->GetItemPrefab(ToItemType(t)))
            out.push_back({t, ItemTypeName(ToItemType(t)), p->settings.width, p->settings.height, p->settings.fillSpace});
    return out;
}

}  // namespace Quorvel::LevelBot
