/*
 * Wraps one JSON value and reads it without failing on the wrong type. Both constructors turn a
 * discarded value into an empty object, so the accessors never meet one. Each accessor checks the
 * type first and falls back to an absent value, zero or an empty list.
 */
#include "sdk/JSONObject.h"

#include <cctype>
#include <charconv>

namespace YaravoSDK {

namespace {

bool IsBlank(std::string_view s) {
    // std::isspace is undefined for negative values, so bytes above 127 must be read as unsigned.
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

}  // namespace

std::string CompactJson(const nlohmann::ordered_json& value) {
    // An indent of -1 puts everything on one line; the replace handler avoids the exception that
    // dump otherwise throws on invalid UTF-8.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string CompactJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JSONObject::JSONObject(std::string_view text) : token_(Token::object()) {
    if (IsBlank(text)) return;
    Token parsed = Token::parse(text, nullptr, /*allow_exceptions=*/false);
    // Blank or invalid text leaves the empty object set in the initializer list.
    if (!parsed.is_discarded()) token_ = std::move(parsed);
}

JSONObject::JSONObject(Token token) : token_(std::move(token)) {
    if (token_.is_discarded()) token_ = Token::object();
}

std::optional<JSONObject> JSONObject::GetField(std::string_view key) const {
    if (!token_.is_object()) return std::nullopt;
    auto it = token_.find(key);
    if (it == token_.end()) return std::nullopt;
    // The child is copied, so it stays valid after this object is gone.
    return JSONObject(*it);
}

bool JSONObject::HasField(std::string_view key) const { return token_.is_object() && token_.contains(key); }

std::optional<JSONObject> JSONObject::operator[](int index) const {
    if (!token_.is_array() || index < 0 || static_cast<size_t>(index) >= token_.size()) return std::nullopt;
    return JSONObject(token_[static_cast<size_t>(index)]);
}

std::string JSONObject::str() const {
    if (token_.is_string()) return token_.get_ref<const std::string&>();
    if (token_.is_boolean()) return token_.get<bool>() ? "True" : "False";
    if (token_.is_number_integer()) return token_.dump();
    if (token_.is_number_float()) {
        char buf[32];
        // Gives the shortest text that reads back as the same double, with no locale involved: 1.0
        // becomes "1" and 0.5 becomes "0.5".
        auto r = std::to_chars(buf, buf + sizeof buf, token_.get<double>());
        return std::string(buf, r.ptr);
    }
    return CompactJson(token_);
}

bool JSONObject::b() const { return token_.is_boolean() && token_.get<bool>(); }

float JSONObject::n() const { return token_.is_number() ? token_.get<float>() : 0.0f; }

int JSONObject::count() const {
    return token_.is_object() || token_.is_array() ? static_cast<int>(token_.size()) : 0;
}

std::vector<JSONObject> JSONObject::list() const {
    std::vector<JSONObject> out;
    // Iterating a plain number or string in this library would yield the value itself once, hence
    // the array check.
    if (token_.is_array())
        for (const auto& e : token_) out.emplace_back(e);
    return out;
}

std::vector<std::string> JSONObject::keys() const {
    std::vector<std::string> out;
    if (token_.is_object())
        for (auto it = token_.begin(); it != token_.end(); ++it) out.push_back(it.key());
    return out;
}

std::string JSONObject::ToString() const { return CompactJson(token_); }

}  // namespace YaravoSDK
