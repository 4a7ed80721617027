/*
 * Draws a picture many times from a list of three and collects what came up, then checks that an
 * empty list changes nothing. Fields are filled in between BeginBuild and EndBuild, and the result
 * is read right after EndBuild without stepping a frame.
 */
#include "game/shell/RandomImage.h"

#include <gtest/gtest.h>

#include <set>

#include "ShellUiTest.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteAtlas.h"

namespace Quorvel::testing {
namespace {

using RandomImageTest = ShellUiTest;

TEST_F(RandomImageTest, PicksEachPictureOfTheList) {
    // The fixed seed gives the same sixty draws on each run, so the check that all three turn up
    // does not pass or fail by luck.
    engine::Random::InitState(7);
    const std::vector<const engine::Sprite*> pictures = {engine::SpriteAtlas::Get("star"), engine::SpriteAtlas::Get("heart"),
                                                         engine::SpriteAtlas::Get("coin")};
    std::set<const engine::Sprite*> seen;
    for (int i = 0; i < 60; ++i) {
        world->BeginBuild();
        engine::GameObject& go = world->CreateObject("Leaf");
        auto& image = go.AddComponent<engine::Image>();
        auto& random = go.AddComponent<RandomImage>();
        random.image = &image;
        random.sprites = pictures;
        world->EndBuild();
        seen.insert(image.sprite);
    }
    EXPECT_EQ(seen, std::set<const engine::Sprite*>(pictures.begin(), pictures.end()));

    world->BeginBuild();
    engine::GameObject& go = world->CreateObject("Plain");
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = engine::SpriteAtlas::Get("star");
    go.AddComponent<RandomImage>().image = &image;
    world->EndBuild();
    EXPECT_EQ(image.sprite, engine::SpriteAtlas::Get("star")) << "an empty list leaves the picture";
}

}  // namespace
}  // namespace Quorvel::testing
