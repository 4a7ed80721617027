#pragma once
// A tolerant reader of one JSON value, for SDK payloads: construction never fails (blank or
// invalid text reads as an empty object) and lookups answer an absent value or a default instead
// of an error. Objects keep their key order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace YaravoSDK {

class JSONObject {
public:
    using Token = nlohmann::ordered_json;

    explicit JSONObject(std::string_view text);
    explicit JSONObject(const std::string& text) : JSONObject(std::string_view(text)) {}
    explicit JSONObject(const char* text) : JSONObject(text ? std::string_view(text) : std::string_view()) {}
    explicit JSONObject(const std::optional<std::string>& text) : JSONObject(text ? std::string_view(*text) : std::string_view()) {}
    // Wraps a value; the lookups use it for children. A discarded value becomes an empty object.
    explicit JSONObject(Token token);

    // The key's value when this is an object holding the key (a JSON null wrapped, not absent).
    std::optional<JSONObject> operator[](std::string_view key) const { return GetField(key); }
    std::optional<JSONObject> GetField(std::string_view key) const;
    bool HasField(std::string_view key) const;
    // The element when this is an array and the index is inside it.
    std::optional<JSONObject> operator[](int index) const;

    // A string as itself; numbers and booleans by their text form ("True"/"False", numbers the
    // same in every locale); anything else as compact JSON ("null" for null).
    std::string str() const;
    // True only for the JSON boolean true.
    bool b() const;
    // A number as a 32-bit float; 0 for anything else.
    float n() const;
    bool isObject() const { return token_.is_object(); }
    bool isArray() const { return token_.is_array(); }
    bool isString() const { return token_.is_string(); }
    bool isNumber() const { return token_.is_number(); }
    // Properties of an object, elements of an array; 0 otherwise.
    int count() const;
    std::vector<JSONObject> list() const;
    std::vector<std::string> keys() const;
    // Compact JSON text of the value.
    std::string ToString() const;

    // Enumerates an array's elements, each wrapped; nothing for any other value.
    class Iterator {
    public:
        Iterator(const Token* array, size_t index) : array_(array), index_(index) {}
        JSONObject operator*() const { return JSONObject((*array_)[index_]); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return index_ != o.index_; }

    private:
        const Token* array_;
        size_t index_;
    };
    Iterator begin() const { return Iterator(&token_, 0); }
    Iterator end() const { return Iterator(&token_, token_.is_array() ? token_.size() : 0); }

    const Token& token() const { return token_; }

private:
    Token token_;
};

// Compact JSON text that never throws on text that is not UTF-8 (bad bytes are replaced).
std::string CompactJson(const nlohmann::ordered_json& value);
std::string CompactJson(const nlohmann::json& value);

}  // namespace YaravoSDK
