/*
 * Draws the arena pictures and keeps the home's image on the one the wallet names. Start installs
 * the match's picture getter and listens to the wallet, then Refresh runs once for the value
 * already there. Refresh writes the static ArenaSprite, which outlives the component, so the
 * getter can still read it later.
 */
#include "game/home/Arena.h"

#include <string>

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "game/match/MatchHooks.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

namespace {

// A sky over a field, one colour pair per arena.
engine::Sprite ArenaArt(engine::Color sky, engine::Color ground) {
    engine::Painter p(216, 384);
    p.Fill(engine::Shape::Box(0, 0, 216, 384), engine::Paint::Vertical(sky, ground));
    p.Fill(engine::Shape::Ellipse({108, 330}, {170, 90}), engine::Paint::Vertical(ground, ground));
    p.Fill(engine::Shape::Circle({160, 70}, 26), engine::Color{1, 1, 1, 0.55f});
    return p.ToSprite(72);
}

}  // namespace

std::vector<const engine::Sprite*> Arena::Pictures() {
    static const std::vector<const engine::Sprite*> pictures = [] {
        const engine::Color palette[kPictureCount][2] = {
            {engine::Color::RGBA8(86, 170, 236), engine::Color::RGBA8(70, 150, 80)},
            {engine::Color::RGBA8(250, 170, 110), engine::Color::RGBA8(196, 150, 80)},
            {engine::Color::RGBA8(60, 50, 120), engine::Color::RGBA8(90, 130, 190)},
        };
        std::vector<const engine::Sprite*> out;
        for (int i = 0; i < kPictureCount; ++i) {
            const std::string name = "arena_" + std::to_string(i + 1);
            engine::SpriteAtlas::Register(name, [c = palette[i]] { return ArenaArt(c[0], c[1]); });
            out.push_back(engine::SpriteAtlas::Get(name));
        }
        return out;
    }();
    return pictures;
}

void Arena::Start() {
    // The match reads the picture of the last arena shown, also once the home is gone.
    MatchHooks::GetArenaSprite = [] { return ArenaSprite; };
    if (ResourceManager* wallet = ResourceManager::Instance()) {
        wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t) {
            // The event reports other resources too; those must not touch the picture.
            if (type == ResourceType::CurrentArena) Refresh();
        });
    }
    Refresh();
}

void Arena::OnDestroy() {
    // The handler captured this, so it has to go before the component does. The getter given to
    // MatchHooks captures nothing and stays installed.
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

void Arena::Refresh() {
    const ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    const int n = wallet->GetResourceValue(ResourceType::CurrentArena);
    // Arena numbers start at 1: with three pictures, 1 to 3 map to indices 0 to 2, while 0 and 4
    // return here. An empty list rejects every number.
    if (n < 1 || n > static_cast<int>(arenas.size())) return;
    ArenaSprite = arenas[n - 1];
    if (engine::Image* image = arenaImage.get()) image->sprite = ArenaSprite;
}

}  // namespace Quorvel
