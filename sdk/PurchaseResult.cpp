/*
 * Reads each purchase field from the payload by its JSON key: the first four fall back to a
 * default, "purchase" in the case of the source, while reward, grant id and projection stay absent
 * when their key is.
 */
#include "sdk/PurchaseResult.h"

#include "sdk/JSONObject.h"

namespace YaravoSDK {

PurchaseResult PurchaseResult::Parse(std::string_view payloadJson) {
    JSONObject o(payloadJson);
    auto str = [&o](std::string_view key) -> std::optional<std::string> {
        if (auto v = o[key]) return v->str();
        return std::nullopt;
    };
    PurchaseResult r;
    r.TransactionKey = str("transactionKey").value_or("");
    r.Source = str("source").value_or("purchase");
    r.AuthorityMode = str("authorityMode").value_or("");
    r.ProductId = str("productId").value_or("");
    r.RewardJson = str("rewardJson");
    r.GrantId = str("grantId");
    if (auto p = o["projection"]) r.ProjectionJson = p->ToString();
    return r;
}

}  // namespace YaravoSDK
