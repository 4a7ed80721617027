/*
 * Fills the board's settings from a JSON asset, starting from the built-in defaults and
 * overwriting just the fields whose keys hold a value of the right type. LoadAsset reads and
 * parses the text and passes the result to FromJson, which puts each key through a typed reader.
 * An unreadable file or malformed JSON is logged as an error and yields the defaults, while a
 * wrong type costs one warning and leaves that field alone.
 */
#include "game/board/GameConfig.h"

#include "engine/platform/AssetFolder.h"
#include "engine/platform/Log.h"

namespace Quorvel {

namespace {

using engine::codec::Json;

void Warn(std::string_view key) {
    std::string what = "GameConfig: \"";
    what += key;
    what += "\" has the wrong type; the default is kept";
    engine::Log::Warning(what);
}

void ReadInt(const Json& j, std::string_view key, int& into) {
    // A missing key returns silently, so a file may list just the settings it changes; without
    // this check each absent key would be warned about as a wrong type.
    if (!j.contains(key)) return;
    if (auto v = engine::codec::ReadInt32(j, key)) into = *v;
    else Warn(key);
}

void ReadFloat(const Json& j, std::string_view key, float& into) {
    if (!j.contains(key)) return;
    if (auto v = engine::codec::ReadNumber(j, key)) into = static_cast<float>(*v);
    else Warn(key);
}

void ReadText(const Json& j, std::string_view key, std::string& into) {
    if (!j.contains(key)) return;
    if (auto v = engine::codec::ReadString(j, key)) into = *v;
    else Warn(key);
}

}  // namespace

GameConfig GameConfig::FromJson(const Json& j) {
    GameConfig c;
    if (!j.is_object()) {
        engine::Log::Warning("GameConfig: not a JSON object; the defaults are used");
        return c;
    }
    static constexpr std::array<const char*, 6> kIconKeys = {"blueBlockIcon",   "redBlockIcon",    "greenBlockIcon",
                                                             "yellowBlockIcon", "purpleBlockIcon", "orangeBlockIcon"};
    // The position in kIconKeys is also the index into blockIcons: "greenBlockIcon" stands third
    // and fills blockIcons[2]. Reordering the names would move icons to other slots.
    for (size_t i = 0; i < kIconKeys.size(); ++i) ReadText(j, kIconKeys[i], c.blockIcons[i]);
    // Keys are matched exactly as spelled here; a key under another spelling is never looked up,
    // so its field keeps the default without a warning.
    ReadText(j, "missleBlockIcon", c.missleBlockIcon);
    ReadText(j, "bombBlockIcon", c.bombBlockIcon);
    ReadText(j, "discoBallBlockIcon", c.discoBallBlockIcon);
    ReadInt(j, "items_zOrder_start", c.items_zOrder_start);
    ReadInt(j, "items_effects_zOrder_extra", c.items_effects_zOrder_extra);
    ReadInt(j, "rocketCreationChainMinCount", c.rocketCreationChainMinCount);
    ReadInt(j, "rocketCreationChainMaxCount", c.rocketCreationChainMaxCount);
    ReadFloat(j, "rocketLengthToGo", c.rocketLengthToGo);
    ReadFloat(j, "rocketSpeed", c.rocketSpeed);
    ReadInt(j, "bombCreationChainMinCount", c.bombCreationChainMinCount);
    ReadInt(j, "bombCreationChainMaxCount", c.bombCreationChainMaxCount);
    ReadInt(j, "discoBallCreationChainMinCount", c.discoBallCreationChainMinCount);
    ReadInt(j, "discoBallCreationChainMaxCount", c.discoBallCreationChainMaxCount);
    ReadInt(j, "bombExplodeRange", c.bombExplodeRange);
    ReadInt(j, "doubleBombExplodeRange", c.doubleBombExplodeRange);
    ReadFloat(j, "itemMoveSpeedMultiplier", c.itemMoveSpeedMultiplier);
    ReadFloat(j, "anvilDropSpeed", c.anvilDropSpeed);
    return c;
}

GameConfig GameConfig::LoadAsset() {
    engine::AssetReadResult read = engine::AssetFolder::ReadText(kAssetPath);
    if (!read.ok) {
        engine::Log::Error(std::string("GameConfig: cannot read ") + kAssetPath + ": " + read.error);
        return GameConfig{};
    }
    std::string error;
    auto json = engine::codec::ParseJson(read.text, &error);
    if (!json) {
        engine::Log::Error(std::string("GameConfig: ") + kAssetPath + " is not JSON: " + error);
        return GameConfig{};
    }
    return FromJson(*json);
}

}  // namespace Quorvel
