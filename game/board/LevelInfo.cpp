/*
 * Turns a level's JSON into a LevelInfo without giving up on bad content. Each key is read on its
 * own over the defaults of a fresh LevelInfo: an absent key leaves its default silently, one of
 * the wrong type leaves it with a warning that names the level. Number lists are taken whole or
 * not at all, while borders and goals lose only the bad entries.
 */
#include "game/board/LevelInfo.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Log.h"

namespace Quorvel {

namespace {

using engine::codec::Json;

// A whole number within the int32 range, as the engine's keyed reads take it (3.0 counts, 3.5
// does not); the engine only reads keys, and array elements have none.
std::optional<int32_t> WholeInt32(const Json& v) {
    // Unsigned is tested first because is_number_integer also holds for unsigned values, and a
    // number above the int64 range would come out of the signed read negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, since casting a double outside int32 is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

// Holds the level's JSON by reference, so it must not outlive the value it reads.
struct Reader {
    const Json& j;
    int levelNum;

    void Warn(const std::string& what) const {
        engine::Log::Warning("Level " + std::to_string(levelNum) + ": " + what);
    }
    void WrongType(std::string_view key) const {
        std::string what = "\"";
        what += key;
        what += "\" has the wrong type and is ignored";
        Warn(what);
    }
    void Int(std::string_view key, int32_t& into) const {
        if (!j.contains(key)) return;
        if (auto v = engine::codec::ReadInt32(j, key)) into = *v;
        else WrongType(key);
    }
    // An array of whole numbers; one bad element makes the whole key count as absent.
    void IntArray(std::string_view key, std::vector<int32_t>& into) const {
        if (!j.contains(key)) return;
        const Json* a = engine::codec::ReadArray(j, key);
        if (!a) return WrongType(key);
        // Values gather in a local list so that a bad element late in the array leaves the target
        // untouched: [4, 5, "x"] changes nothing.
        std::vector<int32_t> values;
        values.reserve(a->size());
        for (const Json& e : *a) {
            auto v = WholeInt32(e);
            if (!v) return WrongType(key);
            values.push_back(*v);
        }
        into = std::move(values);
    }
};

std::optional<float> FiniteFloat(const Json& o, std::string_view key) {
    auto v = engine::codec::ReadNumber(o, key);
    // A float ends near 3.4e38, so this limit keeps the cast below from overflowing.
    if (!v || !std::isfinite(*v) || std::abs(*v) > 3.0e38) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace

LevelInfo LevelInfo::FromJson(const Json& data, int levelNum) {
    LevelInfo info;
    Reader r{data, levelNum};
    if (!data.is_object()) {
        r.Warn("the level text is not a JSON object; an empty level is used");
        return info;
    }
    r.Int("level", info.level);
    r.Int("width", info.width);
    r.Int("height", info.height);
    r.IntArray("cells", info.cells);
    r.IntArray("extraItems", info.extraItems);
    r.Int("startColorCount", info.startColorCount);
    r.Int("colorCount", info.colorCount);
    r.Int("moves", info.moves);
    r.IntArray("points", info.points);

    if (data.contains("borders")) {
        if (const Json* borders = engine::codec::ReadArray(data, "borders")) {
            for (const Json& b : *borders) {
                auto x = FiniteFloat(b, "x"), y = FiniteFloat(b, "y");
                auto w = FiniteFloat(b, "width"), h = FiniteFloat(b, "height");
                auto type = engine::codec::ReadInt32(b, "type");
                // The test is for presence and not for the value, so a border at x 0 and y 0 is
                // kept.
                if (!x || !y || !w || !h || !type) {
                    r.Warn("a border entry without finite x, y, width, height and a whole type is skipped");
                    continue;
                }
                info.borders.push_back({*x, *y, *w, *h, *type});
            }
        } else {
            r.WrongType("borders");
        }
    }

    if (data.contains("goals")) {
        if (const Json* goals = engine::codec::ReadArray(data, "goals")) {
            for (const Json& g : *goals) {
                auto type = engine::codec::ReadInt32(g, "type");
                if (!type) {
                    r.Warn("a goal entry without a whole type is skipped");
                    continue;
                }
                // A goal without a count is kept with 0. The type stays a plain number, so one
                // outside ItemType passes too.
                GoalInfo goal{*type, 0};
                if (g.contains("count")) {
                    if (auto count = engine::codec::ReadInt32(g, "count")) goal.count = *count;
                    else r.Warn("a goal count has the wrong type and counts as 0");
                }
                info.goals.push_back(goal);
            }
        } else {
            r.WrongType("goals");
        }
    }

    // A null tutorial counts as absent and gives no warning; any other value that is not an object
    // gives one.
    if (auto it = data.find("tutorial"); it != data.end() && !it->is_null()) {
        if (it->is_object()) info.tutorial = *it;
        else r.WrongType("tutorial");
    }
    return info;
}

}  // namespace Quorvel
