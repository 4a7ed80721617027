#pragma once
// A flat JSON object writer from alternating keys and values. It is meant for constant payloads:
// keys are written as they are and texts pass through Escape, which handles only backslash,
// double quote, line feed and carriage return.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace YaravoSDK {

class Json {
public:
    // One key or value. Absent (std::nullopt, nullptr) writes null; numbers are written the same
    // way whatever the process locale is.
    class Value {
    public:
        Value(std::nullptr_t) {}
        Value(std::nullopt_t) {}
        Value(const char* s) {
            if (s) v_ = std::string(s);
        }
        Value(std::string s) : v_(std::move(s)) {}
        Value(std::string_view s) : v_(std::string(s)) {}
        Value(const std::optional<std::string>& s) {
            if (s) v_ = *s;
        }
        Value(bool b) : v_(b) {}
        Value(int v) : v_(static_cast<int64_t>(v)) {}
        Value(long v) : v_(static_cast<int64_t>(v)) {}
        Value(long long v) : v_(static_cast<int64_t>(v)) {}
        Value(double v) : v_(v) {}
        Value(float v) : v_(static_cast<double>(v)) {}

        bool isText() const { return std::holds_alternative<std::string>(v_); }
        // The value's own text form: a text unquoted, true/false, shortest round-trip numbers.
        std::string TextForm() const;

    private:
        std::variant<std::monostate, std::string, bool, int64_t, double> v_;
    };

    // Keys at even positions, each followed by its value. An odd count has a key without value:
    // std::out_of_range.
    static std::string Object(std::initializer_list<Value> keyValuePairs);
    static std::string Escape(std::string_view s);
};

}  // namespace YaravoSDK
