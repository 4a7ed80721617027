#pragma once
// The authored data of the obstacles: a template for every obstacle type (balloons, crates and
// layered crates, cherry, honey, egg, lamps, serial lamps, lock, gem boxes, jelly, every cage,
// honey jar, iron box, bubble), drawn with generated sprites, with the settings each kind uses.
// Registering fills the world's template registry and the factory's tables.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/board/ItemSettings.h"
#include "game/board/ItemType.h"

namespace Quorvel {

class Item;
class ItemFactory;

class ObstacleCatalogue {
public:
    static void Register(engine::TemplateRegistry& templates, ItemFactory& factory);
    // The settings the catalogue gives an obstacle type (footprint, falling or not, goal effect).
    static ItemSettings SettingsFor(ItemType type);
    // True for every type this catalogue has a template for.
    static bool Covers(ItemType type);

    // Template helpers, for pieces built on the obstacles too: the piece with its collider and its
    // content container, and a sprite layer under a parent that keeps the piece's drawing order.
    template <class T>
    static T& BuildPiece(engine::GameObject& root, const ItemSettings& settings) {
        T& item = root.AddComponent<T>();
        SetUpPiece(item, root, settings);
        return item;
    }
    static void SetUpPiece(Item& item, engine::GameObject& root, const ItemSettings& settings);
    static engine::GameObject& AddLayer(Item& item, engine::GameObject& parent, const char* name,
                                        const std::string& sprite, engine::Vec3 scale = {1, 1, 1});
};

}  // namespace Quorvel
