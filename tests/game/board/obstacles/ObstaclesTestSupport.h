#pragma once
// The board harness with the real obstacle templates in the factory (the plain harness puts
// stand-ins on the iron box and the bubble), on top of the specials, so obstacles can be blasted,
// picked by disco balls and hit by rockets and bombs.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../specials/SpecialsTestSupport.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"
#include "game/board/pieces/obstacles/ObstacleCatalogue.h"

namespace Quorvel::testing {

class ObstaclesTest : public SpecialsTest {
protected:
    ObstaclesTest() { ObstacleCatalogue::Register(world->templates(), *grid->itemFactory); }

    // A level fixture of tests/fixtures/levels by its file name without ".json".
    static std::string Fixture(const std::string& name) {
        std::ifstream in(std::string(QUORVEL_TEST_FIXTURES) + "/levels/" + name + ".json");
        EXPECT_TRUE(in.good()) << name;
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Group sizes up to `n` blast instead of merging into a special.
    void BlastGroupsUpTo(int n) {
        GameConfig& c = grid->gameConfig;
        c.rocketCreationChainMinCount = c.rocketCreationChainMaxCount = n + 1;
        c.bombCreationChainMinCount = c.bombCreationChainMaxCount = n + 2;
        c.discoBallCreationChainMinCount = n + 3;
        c.discoBallCreationChainMaxCount = n + 200;
    }

    template <class T = Item_SimplePickable>
    T* Obstacle(int x, int y) const {
        return dynamic_cast<T*>(At(x, y));
    }
    // Every live piece of a type on the board.
    int OnBoard(ItemType type) const { return static_cast<int>(grid->GetItemsOfType(type).size()); }
    int SoundCount(const std::string& key) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), key));
    }
};

}  // namespace Quorvel::testing
