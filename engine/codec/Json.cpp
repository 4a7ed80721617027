/*
 * Wraps nlohmann::json so that malformed text and unexpected members come back as empty results.
 * Each reader looks up its key through Member and checks the value's type before extracting it, so
 * a missing key, a wrong type and a parent that is not an object look alike to the caller.
 * Pointers returned for arrays and objects refer into the document passed in and must not outlive
 * it.
 */
#include "engine/codec/Json.h"

#include <cmath>
#include <limits>

namespace engine::codec {

namespace {

template <class J>
std::optional<J> Parse(std::string_view text, std::string* error) {
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

const Json* Member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Integral JSON numbers within [min, max] of Int; floats only when they hold a whole number.
template <class Int>
std::optional<Int> ReadInteger(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    if (!v) return std::nullopt;
    constexpr auto kMin = std::numeric_limits<Int>::min();
    constexpr auto kMax = std::numeric_limits<Int>::max();
    // Unsigned comes first because is_number_integer is true for unsigned values as well. Read as
    // int64_t, 2^64 - 1 would turn into -1 and pass the range check.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<Int>(u);
    }
    if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < kMin || i > kMax) return std::nullopt;
        return static_cast<Int>(i);
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // -2^63 is exact as a double; 2^63 is the first value past the int64 range.
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        // The upper bound is written as -kMin because that power of two is exact as a double,
        // while the int64 maximum would round up to 2^63 and let that value through. For int32,
        // 2147483647.0 passes and 2147483648.0 does not.
        if (d < static_cast<double>(kMin) || d >= -static_cast<double>(kMin)) return std::nullopt;
        return static_cast<Int>(d);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    return Parse<Json>(text, error);
}
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error) {
    return Parse<OrderedJson>(text, error);
}

std::optional<int32_t> ReadInt32(const Json& j, std::string_view key) {
    return ReadInteger<int32_t>(j, key);
}
std::optional<int64_t> ReadInt64(const Json& j, std::string_view key) {
    return ReadInteger<int64_t>(j, key);
}

// Accepts integers as well as floats; integers beyond 2^53 may lose precision in the conversion.
std::optional<double> ReadNumber(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> ReadBool(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> ReadString(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// An empty array still gives a non-null pointer, so null means absent or of another type.
const Json* ReadArray(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    return v && v->is_array() ? v : nullptr;
}

const Json* ReadObject(const Json& j, std::string_view key) {
    const Json* v = Member(j, key);
    return v && v->is_object() ? v : nullptr;
}

}  // namespace engine::codec
