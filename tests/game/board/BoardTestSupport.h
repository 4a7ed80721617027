#pragma once
// The board test harness: a headless board built as the match scene builds it, loaded from a
// level text, stepped in 1/120 s frames; scripted randomness; recorders for the board events, the
// goal panel and the sound requests; a settable "match started" (as the match controller answers
// it); a few stand-in piece templates (a static box, an overlay) for the kinds this board's own
// catalogue does not carry yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardHooks.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSetup.h"
#include "game/board/BoardSound.h"
#include "game/board/Border.h"
#include "game/board/Item.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/Item_SimpleBlock.h"
#include "game/shell/ObjectsPool.h"
#include "game/shell/SoundManager.h"

namespace Quorvel::testing {

// Level text helpers. Cells are column-major (x * height + y).
inline std::string LevelText(int width, int height, const std::vector<int>& cells, const std::string& extra = "") {
    std::string text = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"cells\":[";
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + std::to_string(cells[i]);
    text += "],\"moves\":20";
    if (extra.find("\"points\"") == std::string::npos) text += ",\"points\":[1,2,3]";
    if (!extra.empty()) text += "," + extra;
    return text + "}";
}

// A straight row of n blues closed by a red: ROW(n).
inline std::string RowLevel(int n, const std::string& extra = "") {
    std::vector<int> cells(static_cast<size_t>(n), 2);
    cells.push_back(3);
    return LevelText(n + 1, 1, cells, extra);
}

class BoardTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 120;
    static constexpr ItemType kStaticBox = ItemType::IronBox;  // stand-in: static, fills space
    static constexpr ItemType kOverlay = ItemType::Bubble;     // stand-in: fills no space

    BoardTest() {
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::MemoryPreferenceStore>());
        BoardRandom::ClearScript();
        BoardRandom::SetClockSeedSource([] { return 12345u; });
        BoardRandom::Seed(7);
        ObjectsPool::Clear();
        world->time().setMaximumDeltaTime(100);
        world->scenes().Register("Board", [](engine::Scene&) {});
        world->scenes().LoadScene("Board");
        grid = &BoardSetup::Build(world->CreateObject("Board"), config);
        RegisterStandIns();
        BoardHooks::IsMatchStarted = [this] { return matchStarted; };
        soundRequests = BoardSound::requested().Connect([this](const std::string& key) { sounds.push_back(key); });
        RecordEvents();
    }
    ~BoardTest() override {
        BoardHooks::IsMatchStarted = nullptr;
        world.reset();
        BoardRandom::ClearScript();
        BoardRandom::SetClockSeedSource(nullptr);
        ObjectsPool::Clear();
    }

    // The hook points at this fixture; a derived TearDown that forgets to call this one is still
    // covered by the destructor.
    void TearDown() override { BoardHooks::IsMatchStarted = nullptr; }
    // What the match answers to "has the level started": true as in a running match; a test of
    // the board before its match starts sets it false. ClearMatch() removes the hook (no match).
    void SetMatchStarted(bool started) { matchStarted = started; }
    void ClearMatch() { BoardHooks::IsMatchStarted = nullptr; }

    void RegisterStandIns() {
        auto& templates = world->templates();
        ItemFactory& factory = *grid->itemFactory;
        ItemSettings box;
        box.staticObject = true;
        box.explodePrefab = ItemCatalogue::kExplodeEffect;
        templates.Register("Test_StaticBox", [box](engine::GameObject& root) { AddPiece(root, box, "box"); });
        factory.itemPrefabs[kStaticBox] = ItemPrefab{"Test_StaticBox", box};
        ItemSettings overlay;
        overlay.fillSpace = false;
        overlay.staticObject = true;
        templates.Register("Test_Overlay", [overlay](engine::GameObject& root) { AddPiece(root, overlay, "circle"); });
        factory.itemPrefabs[kOverlay] = ItemPrefab{"Test_Overlay", overlay};
    }
    // Puts the catalogue's own templates back over the stand-ins (the shipped levels and the soak
    // play the real pieces).
    void UseRealTemplates() { ItemCatalogue::Register(world->templates(), *grid->itemFactory); }
    // A plain piece template for a type the catalogue does not carry yet.
    template <class T = Item>
    void StandIn(ItemType type, ItemSettings settings = {}) {
        const std::string name = "Test_" + std::to_string(ToInt(type));
        world->templates().Register(name, [settings](engine::GameObject& root) { AddPiece<T>(root, settings, "box"); });
        grid->itemFactory->itemPrefabs[type] = ItemPrefab{name, settings};
    }
    template <class T = Item>
    static void AddPiece(engine::GameObject& root, const ItemSettings& s, const char* sprite) {
        auto& item = root.AddComponent<T>();
        item.ApplySettings(s);
        auto& collider = root.AddComponent<engine::BoxCollider2D>();
        item.collider = engine::Ref<engine::Collider2D>(&collider);
        engine::GameObject& content = root.CreateChild("Content");
        content.CreateChild("Icon").AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get(sprite));
        item.contentContainer = engine::Ref<engine::GameObject>(&content);
    }

    void RecordEvents() {
        grid->onItemCreated.Connect(grid, [this](ItemType t) { events.push_back("created:" + std::to_string(ToInt(t))); });
        grid->onItemRemoved.Connect(grid, [this](Item* i) { events.push_back("removed:" + std::to_string(ToInt(i->itemType))); });
        grid->onGoalItemCollected.Connect(grid, [this](ItemType t) { events.push_back("goal:" + std::to_string(ToInt(t))); });
        grid->onNoPossibleMove.Connect(grid, [this] { events.push_back("nomove"); });
        grid->onItemCollected.Connect(grid, [this](Item* i, ItemType by) {
            events.push_back("collected:" + std::to_string(ToInt(i->itemType)) + "@" + std::to_string(i->x) + "," +
                             std::to_string(i->y) + "/by" + std::to_string(ToInt(by)));
        });
        grid->onItemSuspended.Connect(grid, [this](Item* i) { events.push_back("suspended:" + std::to_string(ToInt(i->itemType))); });
        grid->goalItemContainer.AddGoal = [this](ItemType t, int n) {
            panel.push_back("AddGoal:" + std::to_string(ToInt(t)) + "x" + std::to_string(n));
        };
        grid->goalItemContainer.AddReachedGoal = [this](ItemType t, Item&) { panel.push_back("AddReachedGoal:" + std::to_string(ToInt(t))); };
        grid->goalItemContainer.SetReachedGoal = [this](ItemType t, int n) {
            panel.push_back("SetReachedGoal:" + std::to_string(ToInt(t)) + "=" + std::to_string(n));
        };
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(events.begin(), events.end(), entry)); }

    // The facade over the recording backend: what actually played, after its repeat filter.
    engine::NullAudioBackend& InstallSound() {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        engine::NullAudioBackend* b = backend.get();
        SoundManager& s = world->CreateObject("SoundManager").AddComponent<SoundManager>();
        s.SetAudioService(std::make_unique<engine::AudioService>(std::move(backend)));
        SoundManager::InitSignleton(&s);
        return *b;
    }

    ItemGrid::LevelInfo Load(const std::string& text, int level = 1) {
        auto json = engine::codec::ParseJson(text);
        EXPECT_TRUE(json.has_value()) << text;
        return grid->LoadLevel(level, json ? *json : engine::codec::Json());
    }

    double Now() const { return world->time().time(); }
    void Frame() { world->Step(kFrame); }
    void Step(double ms) {
        const double until = Now() + ms / 1000.0 - 1e-9;
        while (Now() < until) Frame();
    }
    // Steps until no pass is pending, the board is unlocked and no tween runs; fails the test
    // instead of hanging.
    bool Settle(double maxMs = 20000) {
        const double until = Now() + maxMs / 1000.0;
        Frame();
        while (Now() < until) {
            if (!grid->processingItems && grid->IsBoardUnlocked() && world->tweens().activeCount() == 0) return true;
            Frame();
        }
        ADD_FAILURE() << "the board did not settle within " << maxMs << " ms";
        return false;
    }

    Item* At(int x, int y) const {
        const CellInfo* c = grid->GetCell(x, y);
        return c ? c->content() : nullptr;
    }
    // The type number in a cell: -1 empty, -2 hole, -3 off the board.
    int TypeAt(int x, int y) const {
        const CellInfo* c = grid->GetCell(x, y);
        if (!c) return -3;
        if (c->isHole()) return -2;
        return c->content() ? ToInt(c->content()->itemType) : -1;
    }
    // Row y from left to right.
    std::vector<int> Row(int y) const {
        std::vector<int> r;
        for (int x = 0; x < grid->gridWidth; ++x) r.push_back(TypeAt(x, y));
        return r;
    }
    std::vector<int> Column(int x) const {
        std::vector<int> c;
        for (int y = 0; y < grid->gridHeight; ++y) c.push_back(TypeAt(x, y));
        return c;
    }
    // As the block picker does: the piece's OnClick, then the move is played.
    bool Tap(int x, int y) {
        Item* item = At(x, y);
        if (!item) return false;
        const bool move = item->OnClick();
        if (move) grid->OnPlayerPlayed();
        return move;
    }
    int Reached(ItemType key) const {
        auto it = grid->reachedGoals.find(key);
        return it == grid->reachedGoals.end() ? 0 : it->second;
    }
    // Every piece's lock count is 0 and every piece on the board stands in its own cells.
    void ExpectConsistent() const {
        for (const auto& r : grid->gridItems) {
            const Item* i = r.get();
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->lockCount, 0) << ItemTypeName(i->itemType) << " at " << i->x << "," << i->y;
            if (i->fillSpace) {
                const CellInfo* c = grid->GetCell(i->x, i->y);
                ASSERT_NE(c, nullptr) << ItemTypeName(i->itemType) << " stands off the board at " << i->x << "," << i->y;
                EXPECT_EQ(c->content(), i);
            }
        }
    }

    // The empty board cells at rest that a refill could fill (nothing above them up to the top
    // but empty cells and holes) or that a piece above could fall into (the first piece above
    // is a single-cell piece free to fall). A cell sheltered below a static piece may stay empty.
    std::vector<std::string> FillableEmptyCells() const {
        std::vector<std::string> out;
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y) {
                const CellInfo* cell = grid->GetCell(x, y);
                if (cell->isHole() || cell->content()) continue;
                const Item* above = nullptr;
                for (int r = y + 1; r < grid->gridHeight && !above; ++r) above = grid->GetCell(x, r)->content();
                if (!above) {
                    out.push_back(std::to_string(x) + "," + std::to_string(y) + " (refill)");
                } else if (above->width == 1 && above->height == 1 && above->fillSpace && !above->isStaticObject &&
                           !above->blockingObject && !above->isLocked()) {
                    out.push_back(std::to_string(x) + "," + std::to_string(y) + " (below " + ItemTypeName(above->itemType) +
                                  " at " + std::to_string(above->x) + "," + std::to_string(above->y) + ")");
                }
            }
        return out;
    }
    static std::string Join(const std::vector<std::string>& parts) {
        std::string s;
        for (const std::string& p : parts) s += (s.empty() ? "" : "; ") + p;
        return s;
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    GameConfig config;
    bool matchStarted = true;
    ItemGrid* grid = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> panel;
    std::vector<std::string> sounds;
    engine::Connection soundRequests;
};

}  // namespace Quorvel::testing
