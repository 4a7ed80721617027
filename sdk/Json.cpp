/*
 * Builds the text of a flat JSON object by joining alternating keys and values. Object takes each
 * item's TextForm, quotes and escapes only text values, and writes numbers, booleans and null
 * bare.
 */
#include "sdk/Json.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace YaravoSDK {

std::string Json::Value::TextForm() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char buf[32];
            // A float was widened to double before this, so 0.1f is written as
            // 0.10000000149011612.
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        }
    };
    return std::visit(Visitor{}, v_);
}

std::string Json::Object(std::initializer_list<Value> keyValuePairs) {
    std::vector<const Value*> items;
    for (const Value& v : keyValuePairs) items.push_back(&v);
    // Checked before the loop, which reads items[i + 1] without a bounds test. An empty list
    // passes and gives "{}".
    if (items.size() % 2 != 0) throw std::out_of_range("Json.Object: the last key has no value");
    std::string out = "{";
    for (size_t i = 0; i < items.size(); i += 2) {
        if (i > 0) out += ',';
        out += '"';
        out += items[i]->TextForm();
        out += "\":";
        const Value& value = *items[i + 1];
        // The pairs "a", 1, "b", "x" give {"a":1,"b":"x"}.
        if (value.isText()) {
            out += '"';
            out += Escape(value.TextForm());
            out += '"';
        } else {
            out += value.TextForm();
        }
    }
    out += '}';
    return out;
}

std::string Json::Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Works in one pass over the input, so the backslashes it adds are not escaped again.
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

}  // namespace YaravoSDK
