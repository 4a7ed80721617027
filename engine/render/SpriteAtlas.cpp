/*
 * Maps names to generators and builds a sprite on its first Get, then keeps it at a fixed heap
 * address. Unknown names and failed generators lead to one shared placeholder instead. Register
 * swaps the generator and, when the sprite already exists, overwrites that object in place, so
 * holders of the pointer see the new art. All of this works on a single state object created on
 * first use.
 */
#include "engine/render/SpriteAtlas.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/Painter.h"

namespace engine {

namespace {

struct Entry {
    SpriteAtlas::Generator generator;
    std::unique_ptr<Sprite> sprite;  // made on first Get
    bool failed = false;             // tried and failed: not retried every frame
};

struct AtlasState {
    std::map<std::string, Entry, std::less<>> entries;
    std::set<std::string, std::less<>> warned;
    std::unique_ptr<Sprite> missing;

    AtlasState() {
        for (auto& [name, gen] : GeneratedArt::BuiltIns()) entries[name].generator = std::move(gen);
    }
};

AtlasState& State() {
    static AtlasState s;
    return s;
}

// Magenta and black checks: impossible to mistake for real art.
Sprite MakeMissing() {
    // Sixteen boxes of 16 pixels tile the 64 by 64 image. An even x + y gives magenta, so box (0,
    // 0) is magenta and box (1, 0) black.
    Painter p(64, 64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.Fill(Shape::Box(x * 16.0f, y * 16.0f, 16, 16),
                   (x + y) % 2 ? Color{0, 0, 0, 1} : Color{1, 0, 1, 1}, 0.01f);
    Sprite s = p.ToSprite(64);
    s.name = "missing";
    return s;
}

// Fills target from the generator; false when it gave no usable image.
bool Generate(const std::string& name, const SpriteAtlas::Generator& generator, Sprite& target) {
    // Built in a local and moved to target only on success, so a failed attempt leaves target as
    // it was. An empty generator leaves this without an image, which the check below reports.
    Sprite made;
    try {
        if (generator) made = generator();
    } catch (const std::exception& e) {
        Log::Error("sprite '" + name + "' could not be generated: " + e.what());
        return false;
    }
    if (!made.image || made.image->w <= 0 || made.image->h <= 0) {
        Log::Error("sprite '" + name + "' could not be generated");
        return false;
    }
    // A generator that sets no region gets the whole image.
    if (made.rect.w <= 0 || made.rect.h <= 0) made.rect = {0, 0, made.image->w, made.image->h};
    made.name = name;
    target = std::move(made);
    return true;
}

}  // namespace

const Sprite* SpriteAtlas::Missing() {
    auto& s = State();
    if (!s.missing) s.missing = std::make_unique<Sprite>(MakeMissing());
    return s.missing.get();
}

const Sprite* SpriteAtlas::Get(std::string_view name) {
    auto& s = State();
    auto it = s.entries.find(name);
    if (it == s.entries.end()) {
        // The insertion succeeds only for a name not yet in the set, which keeps a lookup repeated
        // every frame from flooding the log.
        if (s.warned.emplace(name).second) Log::Warning("unknown sprite '" + std::string(name) + "'");
        return Missing();
    }
    Entry& e = it->second;
    if (e.failed) return Missing();
    if (!e.sprite) {
        auto sprite = std::make_unique<Sprite>();
        if (!Generate(it->first, e.generator, *sprite)) {
            e.failed = true;
            return Missing();
        }
        e.sprite = std::move(sprite);
    }
    return e.sprite.get();
}

bool SpriteAtlas::Has(std::string_view name) { return State().entries.count(name) > 0; }

void SpriteAtlas::Register(std::string name, Generator generator) {
    auto& s = State();
    Entry& e = s.entries[name];
    e.generator = std::move(generator);
    // Lets the next Get try the new generator after an earlier failure. A sprite not built yet
    // stays unbuilt here.
    e.failed = false;
    s.warned.erase(name);
    // On failure the placeholder's content is copied into the existing object, because callers may
    // still hold its address.
    if (e.sprite && !Generate(name, e.generator, *e.sprite)) {
        *e.sprite = *Missing();
        e.sprite->name = name;
    }
}

void SpriteAtlas::GenerateAll() {
    for (auto& [name, e] : State().entries) Get(name);
}

std::vector<std::string> SpriteAtlas::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : State().entries) out.push_back(name);
    return out;
}

}  // namespace engine
