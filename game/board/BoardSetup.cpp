/*
 * Assembles the board's components and containers under one root object inside a single build
 * bracket, and hands back the grid.
 */
#include "game/board/BoardSetup.h"

#include "engine/core/World.h"
#include "game/board/ItemCatalogue.h"
#include "game/board/ItemFactory.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

ItemGrid& BoardSetup::Build(engine::GameObject& root, const GameConfig& config) {
    engine::World& world = engine::World::Current();
    // Everything wakes together once the tables are filled (the factory preloads on waking).
    world.BeginBuild();
    auto& factory = root.AddComponent<ItemFactory>();
    ItemCatalogue::Register(world.templates(), factory);
    auto& grid = root.AddComponent<ItemGrid>();
    // The config and the references are set before EndBuild, so the grid already has them when it
    // wakes.
    grid.gameConfig = config;
    grid.itemFactory = engine::Ref<ItemFactory>(&factory);
    grid.bordersContainer = engine::Ref<engine::GameObject>(&root.CreateChild("Borders"));
    grid.itemsContainer = engine::Ref<engine::GameObject>(&root.CreateChild("Items"));
    world.EndBuild();
    return grid;
}

}  // namespace Quorvel
