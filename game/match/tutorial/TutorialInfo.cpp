/*
 * Turns the tutorial record of a level file into a TutorialInfo. FromJson reads the id, then walks
 * the steps, giving each object its own Reader, which overwrites a field only when the key holds a
 * usable value. A step or cell that can't be used is logged and dropped while the rest are kept. A
 * record without usable steps gives an info with an empty list, which MatchTutorial counts as no
 * tutorial.
 */
#include "game/match/tutorial/TutorialInfo.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace Quorvel {

namespace {

using engine::codec::Json;

// Reads keys of one object and logs those of the wrong type once each.
class Reader {
public:
    // Keeps a reference to the JSON, not a copy, so a Reader must not outlive the object it reads.
    Reader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

    // An explicit null counts as missing: the default stays and nothing is logged.
    bool Has(const char* key) const { return j_.is_object() && j_.contains(key) && !j_.at(key).is_null(); }

    void Int(const char* key, int& out) {
        if (!Has(key)) return;
        if (auto v = engine::codec::ReadInt32(j_, key)) out = *v;
        else Wrong(key);
    }
    void Float(const char* key, float& out) {
        if (!Has(key)) return;
        auto v = engine::codec::ReadNumber(j_, key);
        // A number that isn't finite is treated like a wrong type, so NaN and infinity never reach
        // a position or rotation.
        if (v && std::isfinite(*v)) out = static_cast<float>(*v);
        else Wrong(key);
    }
    void Bool(const char* key, bool& out) {
        if (!Has(key)) return;
        if (auto v = engine::codec::ReadBool(j_, key)) out = *v;
        else Wrong(key);
    }
    void Text(const char* key, std::string& out) {
        if (!Has(key)) return;
        if (auto v = engine::codec::ReadString(j_, key)) out = *v;
        else Wrong(key);
    }
    void Pos(const char* key, TutorialInfo::Position& out) {
        if (!Has(key)) return;
        const Json* o = engine::codec::ReadObject(j_, key);
        if (!o) return Wrong(key);
        // The label grows with the nesting, as in "Level 3 tutorial step 0.handPosition". A bad x
        // keeps its default while y is still read.
        Reader r(*o, where_ + "." + key);
        r.Float("x", out.x);
        r.Float("y", out.y);
    }
    // Null means either missing or of the wrong type, and only the second is logged. The result
    // points into the JSON being read.
    const Json* Array(const char* key) {
        if (!Has(key)) return nullptr;
        const Json* a = engine::codec::ReadArray(j_, key);
        if (!a) Wrong(key);
        return a;
    }
    void Wrong(const std::string& key) const {
        engine::Log::Warning(where_ + ": \"" + key + "\" has the wrong type and keeps its default");
    }
    const std::string& where() const { return where_; }

private:
    const Json& j_;
    std::string where_;
};

// A cell position: board columns and rows are whole numbers, so a fraction is cut towards zero.
std::optional<TutorialInfo::ItemPosition> ReadCell(const Json& j, const std::string& where) {
    if (!j.is_object()) {
        engine::Log::Warning(where + " is not a cell and is left out");
        return std::nullopt;
    }
    TutorialInfo::Position p;
    Reader r(j, where);
    r.Float("x", p.x);
    r.Float("y", p.y);
    // For example 2.9 becomes 2 and -0.5 becomes 0. A missing coordinate stays 0, so a cell with
    // only x 3 is column 3, row 0.
    return TutorialInfo::ItemPosition{static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))};
}

}  // namespace

TutorialInfo TutorialInfo::FromJson(const Json& record, int levelNum) {
    const std::string where = "Level " + std::to_string(levelNum) + " tutorial";
    TutorialInfo info;
    if (!record.is_object()) {
        engine::Log::Warning(where + " is not an object: no tutorial");
        return info;
    }
    Reader r(record, where);
    r.Int("id", info.id);
    const Json* steps = r.Array("steps");
    // The id is kept even when there are no steps.
    if (!steps) return info;
    for (size_t i = 0; i < steps->size(); ++i) {
        // Numbered by place in the file; once a step is left out, later ones have a lower index in
        // the result.
        const std::string at = where + " step " + std::to_string(i);
        const Json& s = (*steps)[i];
        TutorialStep step;
        if (!s.is_object()) {
            engine::Log::Error(at + " is not an object and is left out");
            continue;
        }
        Reader sr(s, at);
        sr.Text("name", step.name);
        sr.Text("description", step.description);
        sr.Pos("windowPosition", step.windowPosition);
        // Read as a plain int so the range can be checked before the cast. A missing or mistyped
        // key leaves 0, which is None and is rejected below.
        int type = 0;
        sr.Int("type", type);
        // No action could finish a step of another kind: shown, it would hold the level forever.
        if (type < static_cast<int>(TutorialType::ClickOnScreen) || type > static_cast<int>(TutorialType::ClickOnItems)) {
            engine::Log::Error(at + " has no known type (" + std::to_string(type) + ") and is left out");
            continue;
        }
        step.type = static_cast<TutorialType>(type);
        if (const Json* items = sr.Array("items")) {
            // Made even for an empty array, so "items": [] gives a present but empty list, while a
            // missing key leaves it absent.
            step.items.emplace();
            for (size_t k = 0; k < items->size(); ++k)
                if (auto cell = ReadCell((*items)[k], at + " item " + std::to_string(k))) step.items->push_back(*cell);
        }
        sr.Bool("showHand", step.showHand);
        sr.Pos("handPosition", step.handPosition);
        sr.Bool("showArrow", step.showArrow);
        sr.Pos("arrowPosition", step.arrowPosition);
        sr.Float("arrowRotation", step.arrowRotation);
        info.steps.push_back(std::move(step));
    }
    return info;
}

}  // namespace Quorvel
