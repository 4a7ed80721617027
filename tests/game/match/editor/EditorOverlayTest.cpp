/*
 * Runs a match with the level editor's overlay on top and checks the palette of placeable items,
 * the editor tool and the colour counts. StartWithOverlay wires the match while its object is
 * inactive, builds the overlay for it and only then switches it on. Tests about the palette's
 * contents then call Palette, which builds another overlay over a chosen factory and shows it. The
 * remaining tests compare a normal game, where the overlay is hidden and taps play, with edit
 * mode, where the editor tool holds the board and the match does not end.
 */
#include "game/match/editor/EditorOverlayBuilder.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/ItemFactory.h"
#include "game/match/editor/EditorColorCountButton.h"
#include "game/match/editor/EditorItemBar.h"
#include "game/match/editor/EditorItemBarItem.h"
#include "game/match/editor/GameMatchTool_Editor.h"
#include "game/match/editor/Item_Editor.h"
#include "../MatchTestSupport.h"

namespace Quorvel::testing {
namespace {

class EditorOverlayTest : public GameMatchTest {
public:
    // The match with the scene's tool list plus the editor tool, and the overlay, in edit mode or
    // not; the overlay's palette builds on its first frame once shown.
    void StartWithOverlay(bool editMode, const std::string& levelText = PairLevel()) {
        buttons = MatchToolTemplates::BuildButtonBar(*bar);
        auto json = engine::codec::ParseJson(levelText);
        ASSERT_TRUE(json.has_value());
        GameMatch::LevelsInfo = {*json};
        engine::GameObject& go = world->CreateObject("GameMatch");
        // Kept inactive until every field below is set, so the match starts with its grid, tools,
        // star bar and edit mode in place.
        go.SetActive(false);
        match = &go.AddComponent<GameMatch>();
        match->itemGrid = grid;
        match->camera = camera;
        match->ToolsInfo = MatchToolTemplates::ToolsInfo(buttons);
        // The scene's own list lacks the editor tool, which edit mode selects at the start.
        match->ToolsInfo.push_back({ToolType::Editor, EditorOverlayBuilder::kTool, {}});
        match->starProgressBar = starBar;
        match->isEditMode = editMode;
        palette = &EditorOverlayBuilder::Build(*world->scenes().GetSceneByName("Board"), *match, grid->itemFactory.get());
        go.SetActive(true);
        Frame();
        Frame();
    }
    // A palette of its own over `factory`, shown at once.
    EditorItemBar& Palette(ItemFactory* factory) {
        // Needs a match from StartWithOverlay. The palette member now points to the new overlay,
        // so Entry searches this one and no longer the first.
        palette = &EditorOverlayBuilder::Build(*world->scenes().GetSceneByName("Board"), *match, factory);
        // Set before the overlay is shown, since the entries are built from the factory on the
        // next frame.
        palette->itemFactory = factory;
        match->Editor->SetActive(true);
        Frame();
        return *palette;
    }
    // Returns nullptr for a type the palette does not offer, which tests use to check what is left
    // out. The palette must have been built already, or nothing is found.
    EditorItemBarItem* Entry(ItemType type) {
        for (auto& e : palette->_items)
            if (e && e->Type == type) return e.get();
        return nullptr;
    }

    EditorItemBar* palette = nullptr;
};

TEST_F(EditorOverlayTest, AnEmptyFactoryOffersTheEmptyCellTheHoleAndTheRandomBlock) {
    StartWithOverlay(false);
    engine::GameObject& factoryObject = world->CreateObject("EmptyFactory");
    ItemFactory& empty = factoryObject.AddComponent<ItemFactory>();
    // With no prefabs left, the three entries can come only from the palette itself.
    empty.itemPrefabs.clear();
    EditorItemBar& bar = Palette(&empty);
    ASSERT_EQ(bar._items.size(), 3u);
    EXPECT_EQ(bar._items[0]->Type, ItemType::None);
    EXPECT_EQ(bar._items[1]->Type, ItemType::Filled);
    EXPECT_EQ(bar._items[2]->Type, ItemType::RandomBlock);
    EXPECT_EQ(bar.GetSelectedItemType(), ItemType::None);
    EXPECT_TRUE(bar._items[0]->selection->activeSelf());
    EXPECT_EQ(bar._items[0]->image->sprite, bar.randomBlockSprite);
    EXPECT_FLOAT_EQ(bar._items[0]->image->color.a, 0.2f) << "the empty cell is a faded random block";
    EXPECT_EQ(bar._items[1]->image->sprite, bar.filledBlockSprite);
    EXPECT_EQ(bar._items[2]->image->sprite, bar.randomBlockSprite);
}

TEST_F(EditorOverlayTest, AClickSelectsOneEntryAtATime) {
    StartWithOverlay(false);
    // Comes before Palette, because the entries and their pictures are taken from the templates
    // the factory holds at that time.
    UseRealTemplates();
    EditorItemBar& bar = Palette(grid->itemFactory.get());
    ASSERT_GT(bar._items.size(), 10u);
    EXPECT_EQ(Entry(ItemType::Editor), nullptr) << "the placeholder is not offered";
    EXPECT_EQ(Entry(ItemType::DoubleRocket), nullptr) << "nor the combinations";
    for (ItemType pick : {ItemType::RandomBlock, ItemType::BlueBlock, ItemType::Filled}) {
        EditorItemBarItem* entry = Entry(pick);
        ASSERT_NE(entry, nullptr);
        Click(entry->gameObject());
        EXPECT_EQ(bar.GetSelectedItemType(), pick);
        int selected = 0;
        // Counts over the whole palette, so an earlier pick that stayed selected would make the
        // sum 2.
        for (auto& e : bar._items) selected += e->Selected() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
    EXPECT_EQ(Entry(ItemType::BlueBlock)->image->sprite,
              EditorItemBarItem::FirstSpriteOf(grid->itemFactory->GetItemPrefab(ItemType::BlueBlock)->templateName, *world));
}

TEST_F(EditorOverlayTest, ACageEntryShowsWhatTheCageHolds) {
    StartWithOverlay(false);
    UseRealTemplates();
    Palette(grid->itemFactory.get());
    const ItemFactory& factory = *grid->itemFactory;
    EditorItemBarItem* cage = Entry(ItemType::Cage_Balloon);
    ASSERT_NE(cage, nullptr);
    ASSERT_TRUE(cage->image_inside->gameObject().activeSelf());
    const engine::Sprite* balloon =
        EditorItemBarItem::FirstSpriteOf(factory.GetItemPrefab(ItemType::Pickable_Balloon)->templateName, *world);
    // Without this, two missing sprites would compare equal below and the test would pass on an
    // empty picture.
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(cage->image_inside->sprite, balloon);
    EXPECT_EQ(cage->image->sprite,
              EditorItemBarItem::FirstSpriteOf(factory.GetItemPrefab(ItemType::Cage_Balloon)->templateName, *world));
    EditorItemBarItem* box = Entry(ItemType::IronBox);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->image_inside->gameObject().activeSelf()) << "only a cage shows a content";
}

// Cells are listed column by column, so with a height of 2 the cell (x, y) is at index x * 2 + y:
// the placeholder at (2,0) is the fifth number. Removing one pair cannot meet a goal of 99, so the
// match is still running for the last check.
TEST_F(EditorOverlayTest, InTheGameTheOverlayStaysHiddenAndATapOnThePlaceholderUsesNoMove) {
    // The blue pair at (0,0)-(1,0) and the placeholder at (2,0).
    StartWithOverlay(false, LevelText(4, 2, {2, 4, 2, 3, ToInt(ItemType::Editor), 5, 5, 4}, R"("goals":[{"type":6,"count":99}])"));
    EXPECT_FALSE(match->Editor->activeInHierarchy());
    EXPECT_TRUE(palette->_items.empty()) << "a hidden palette is never built";
    EXPECT_EQ(toolType(), ToolType::BlockPicker);
    ASSERT_NE(dynamic_cast<Item_Editor*>(At(2, 0)), nullptr);
    TapCell(2, 0);
    EXPECT_EQ(match->Moves(), 20);
    // The same kind of tap on a real pair costs a move, which shows that the unchanged count above
    // was not due to taps going nowhere.
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 19) << "a real group still plays";
}

TEST_F(EditorOverlayTest, InEditModeTheEditorToolTakesTheTapsAndTheLevelNeverEnds) {
    StartWithOverlay(true);
    EXPECT_TRUE(match->Editor->activeInHierarchy());
    EXPECT_EQ(toolType(), ToolType::Editor);
    EXPECT_NE(dynamic_cast<GameMatchTool_Editor*>(tool()), nullptr);
    TapCell(0, 0);
    EXPECT_EQ(match->Moves(), 20) << "the editor tool takes no action";
    // The move count alone would miss a group removed for free, so the log of removals is checked
    // too.
    EXPECT_EQ(Count("removed:2"), 0);
    Click(buttons.hammer);
    EXPECT_EQ(toolType(), ToolType::Editor) << "booster buttons ignore clicks";

    // The score goes to the match and not to the bar, so this checks that edit mode holds it back
    // on the way.
    match->Score(5000);
    EXPECT_EQ(starBar->Point(), 0) << "the score does not move the star bar";
    EXPECT_FALSE(match->EndGame());
    EXPECT_FALSE(match->isEnded());
}

TEST_F(EditorOverlayTest, TheColourCountsAreWrittenWhenTheyChange) {
    StartWithOverlay(false);
    engine::GameObject& go = world->CreateObject("Counts");
    auto& label = go.AddComponent<engine::Label>();
    auto& now = go.AddComponent<EditorColorCountButton>();
    auto& start = go.AddComponent<EditorStartColorCountButton>();
    now.gameMatch = match;
    start.gameMatch = match;
    // Only the current count is given the label. The start count is checked through the value it
    // remembers, so the two do not write over each other's text.
    now.text = &label;
    Frame();
    EXPECT_EQ(label.text, std::to_string(grid->colorCount));
    EXPECT_EQ(start._colorCount, grid->startColorCount);
    // A marker the component would never write: if it wrote the label on every frame, the x would
    // be gone after the next one.
    label.text = "x";
    Frame();
    EXPECT_EQ(label.text, "x") << "an unchanged count leaves the label";
    grid->colorCount += 1;
    Frame();
    EXPECT_EQ(label.text, std::to_string(grid->colorCount));
}

}  // namespace
}  // namespace Quorvel::testing
