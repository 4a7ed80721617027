// The tutorials the shipped level files carry keep to what their authors must ensure: each reads
// without a complaint, ids rise from level to level (a tutorial is skipped once a later id is
// saved), the keys the steps need are present, a tutorial that hands out a booster ends with its
// use, and the cell a step takes holds a piece it can act on, whatever board the level deals.
#include <filesystem>
#include <regex>

#include "../../board/BoardTestSupport.h"
#include "engine/platform/AssetFolder.h"
#include "game/match/tutorial/TutorialInfo.h"
#include "tests/support/LogRecorder.h"

namespace Quorvel::testing {
namespace {

using TutorialType = TutorialInfo::TutorialType;

struct Tutorial {
    int level;
    std::string text;
    engine::codec::Json record;
};

std::vector<Tutorial> ShippedTutorials() {
    std::vector<Tutorial> out;
    const std::regex name("level_(\\d{3})\\.json");
    for (const auto& e : std::filesystem::directory_iterator(engine::AssetFolder::Root() / "levels")) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        auto read = engine::AssetFolder::ReadText("levels/" + file);
        auto json = engine::codec::ParseJson(read.text);
        if (!json || !json->is_object() || !json->contains("tutorial")) continue;
        out.push_back({std::stoi(m[1]), read.text, json->at("tutorial")});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    return out;
}

class ShippedTutorialsTest : public BoardTest {};

TEST_F(ShippedTutorialsTest, TheFirstLevelAndEachToolsFirstLevelTeach) {
    std::vector<int> levels;
    for (const Tutorial& t : ShippedTutorials()) levels.push_back(t.level);
    for (int level : {1, 10, 13, 17, 20}) EXPECT_NE(std::find(levels.begin(), levels.end(), level), levels.end()) << level;
}

TEST_F(ShippedTutorialsTest, EachReadsCleanlyWithRisingIdsAndTheKeysItsStepsNeed) {
    int lastId = -1;
    for (const Tutorial& t : ShippedTutorials()) {
        SCOPED_TRACE("level " + std::to_string(t.level));
        engine::testing::LogRecorder log;
        const TutorialInfo info = TutorialInfo::FromJson(t.record, t.level);
        EXPECT_EQ(log.Warnings() + log.Errors(), 0);
        ASSERT_FALSE(info.steps.empty());
        EXPECT_GT(info.id, lastId) << "ids rise from level to level";
        lastId = info.id;
        const auto& steps = t.record.at("steps");
        bool boosterOut = false;
        for (size_t i = 0; i < info.steps.size(); ++i) {
            const TutorialInfo::TutorialStep& s = info.steps[i];
            const auto& raw = steps[i];
            if (!s.description.empty()) EXPECT_TRUE(raw.contains("windowPosition")) << "step " << i;
            if (s.IsToolStep() || s.type == TutorialType::ClickOnItems) EXPECT_TRUE(raw.contains("handPosition")) << "step " << i;
            if (s.showArrow) EXPECT_TRUE(raw.contains("arrowPosition")) << "step " << i;
            if (s.IsToolStep()) {
                EXPECT_FALSE(boosterOut) << "one booster per tutorial";
                boosterOut = true;
                // The step after the button is the booster's use, and the tutorial ends there: a
                // booster stays the tool until the tutorial's last step.
                EXPECT_EQ(i + 2, info.steps.size()) << "step " << i;
            }
        }
        if (boosterOut) EXPECT_EQ(info.steps.back().type, TutorialType::ClickOnItems);
    }
}

TEST_F(ShippedTutorialsTest, TheCellAStepTakesHoldsWhatItsToolCanActOnOnEveryDeal) {
    UseRealTemplates();
    for (const Tutorial& t : ShippedTutorials()) {
        const TutorialInfo info = TutorialInfo::FromJson(t.record, t.level);
        for (uint32_t seed : {1u, 2u, 3u, 17u, 40u}) {
            SCOPED_TRACE("level " + std::to_string(t.level) + " seed " + std::to_string(seed));
            BoardRandom::SetClockSeedSource([seed] { return seed; });
            Load(t.text, t.level);
            ASSERT_TRUE(Settle(30000));
            // Before any step is played the board is as dealt: each step's cell is checked on it.
            bool booster = false;
            for (const TutorialInfo::TutorialStep& s : info.steps) {
                booster = booster || s.IsToolStep();
                if (s.type != TutorialType::ClickOnItems) continue;
                ASSERT_TRUE(s.items && !s.items->empty()) << "a lit cell shows where to tap";
                const auto first = s.items->front();
                Item* piece = At(first.x, first.y);
                ASSERT_NE(piece, nullptr) << "cell " << first.x << "," << first.y;
                EXPECT_EQ(At(static_cast<int>(s.handPosition.x), static_cast<int>(s.handPosition.y)), piece)
                    << "the hand points at the cell to tap";
                if (booster) {
                    EXPECT_TRUE(piece->explodable);
                    continue;
                }
                std::vector<Item*> group;
                piece->GetSameTypeCountAroundRecursive(piece, group);
                EXPECT_TRUE(piece->isBlock() && group.size() >= 2) << "a tap on a lone block would hold the level";
                break;  // later cell steps meet the board the first tap left
            }
            Frame();
        }
    }
}

}  // namespace
}  // namespace Quorvel::testing
