/*
 * Builds a map of products by id from the catalogue JSON and answers lookups from it.
 * LoadFromStreamingAssets waits for the file's text and hands it to Load, which fills a local map
 * and puts it in place only once the whole text has been read. The map and both flags are static,
 * so all callers share one catalogue. GetProduct reads the map alone, while IsEnabled also wants
 * the latest load to have succeeded.
 */
#include "game/sdkhost/RechargeCatalog.h"

#include <limits>
#include <stdexcept>

#include "engine/codec/Text.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/HostText.h"
#include "game/sdkhost/StreamingAssets.h"

namespace Quorvel {

namespace {

using Json = nlohmann::ordered_json;

// A property given with any JSON value is converted; a value that cannot be is a load failure.
std::string ToText(const Json& v) {
    // Null reads as empty text, so a null productId drops the item just as a missing one does.
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

// Takes a boolean, an integer (non-zero is true) or the text true or false. Anything else, such as
// null or 1.0, throws, and Load then rejects the whole catalogue.
bool ToBool(const Json& v, const std::string& productId) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int64_t>() != 0;
    if (v.is_string()) {
        const std::string t = HostText::LowerAscii(HostText::Trim(v.get<std::string>()));
        if (t == "true") return true;
        if (t == "false") return false;
    }
    throw std::runtime_error("\"enabled\" of \"" + productId + "\" is not a boolean: " + v.dump());
}

int32_t ToInt32(const Json& v, const std::string& productId) {
    std::optional<int64_t> n;
    // Unsigned is tested first because the library also counts unsigned numbers as integers. The
    // range check comes before the conversion, since 18446744073709551615 would otherwise turn
    // into -1 and pass.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) n = v.get<int64_t>();
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else if (v.is_string()) n = engine::codec::ParseInt64(HostText::Trim(v.get<std::string>()));
    // A fraction such as 1.5 matches no branch above, so n is still empty here.
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("\"sortOrder\" of \"" + productId + "\" is not a 32-bit integer: " + v.dump());
    return static_cast<int32_t>(*n);
}

}  // namespace

engine::Routine RechargeCatalog::LoadFromStreamingAssets() {
    // After a failed load _loaded is false, so a further call reads the file again.
    if (_loaded) co_return;
    engine::Task<engine::AssetReadResult> read = StreamingAssets::ReadText(kCatalogPath);
    engine::WaitUntil readDone{[&read] { return read.isCompleted(); }};
    co_await readDone;
    engine::AssetReadResult result;
    try {
        // A read that threw throws again here; its message is kept for the log line below.
        result = read.result();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    if (result.ok) {
        Load(result.text);
    } else {
        _loaded = false;
        _loadFailed = true;
        engine::Log::Error("[RechargeCatalog] 商品目录读取失败：" + result.error);
    }
}

void RechargeCatalog::Load(std::string_view json) {
    _loaded = false;
    _loadFailed = false;
    if (HostText::Trim(json).empty()) {
        _loadFailed = true;
        return;
    }
    try {
        const Json root = Json::parse(json);
        auto products = root.is_object() ? root.find("products") : root.end();
        // An empty array passes and gives a loaded catalogue without products.
        if (!root.is_object() || products == root.end() || !products->is_array()) {
            _loadFailed = true;
            return;
        }
        // Filled apart from _byProductId, so a throw halfway through leaves the earlier products
        // whole.
        std::map<std::string, RechargeProduct, std::less<>> byId;
        for (const Json& item : *products) {
            if (!item.is_object()) continue;
            RechargeProduct p;
            // Read first because the errors of ToBool and ToInt32 name the product. Absent
            // properties keep the defaults of RechargeProduct.
            if (auto it = item.find("productId"); it != item.end()) p.ProductId = ToText(*it);
            if (auto it = item.find("key"); it != item.end()) p.Key = ToText(*it);
            if (auto it = item.find("productKind"); it != item.end()) p.ProductKind = ToText(*it);
            if (auto it = item.find("enabled"); it != item.end()) p.Enabled = ToBool(*it, p.ProductId);
            if (auto it = item.find("sortOrder"); it != item.end()) p.SortOrder = ToInt32(*it, p.ProductId);
            if (auto it = item.find("extra"); it != item.end() && it->is_object()) p.Extra = *it;
            // Checked after the conversions, so a bad value fails the load even in an item without
            // an id.
            if (p.ProductId.empty()) continue;
            // The first product of an id wins, so a later copy cannot re-enable a disabled one.
            byId.try_emplace(p.ProductId, std::move(p));
        }
        _byProductId = std::move(byId);
        _loaded = true;
    } catch (const std::exception& e) {
        _loadFailed = true;
        engine::Log::Warning(std::string("[RechargeCatalog] 目录解析失败：") + e.what());
    }
}

// The pointer leads into the shared map: it is good until the next successful Load or
// ResetForTests, so don't keep it.
const RechargeCatalog::RechargeProduct* RechargeCatalog::GetProduct(std::string_view productId) {
    if (productId.empty()) return nullptr;
    auto it = _byProductId.find(productId);
    return it == _byProductId.end() ? nullptr : &it->second;
}

bool RechargeCatalog::IsEnabled(std::string_view productId) {
    if (!_loaded || _loadFailed) return false;
    const RechargeProduct* p = GetProduct(productId);
    return p && p->Enabled;
}

void RechargeCatalog::ResetForTests() {
    _byProductId.clear();
    _loaded = false;
    _loadFailed = false;
}

}  // namespace Quorvel
