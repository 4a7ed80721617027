#pragma once
// The record of a purchase payload ("PurchaseVerified", "ServerGrantResult"). Every property is
// absent in a record made without Parse.
#include <optional>
#include <string>
#include <string_view>

namespace YaravoSDK {

class PurchaseResult {
public:
    std::optional<std::string> TransactionKey;
    std::optional<std::string> Source;
    std::optional<std::string> AuthorityMode;
    std::optional<std::string> ProductId;
    std::optional<std::string> RewardJson;
    std::optional<std::string> GrantId;
    std::optional<std::string> ProjectionJson;

    // Never fails: blank or invalid text gives every default. A reward given as an embedded
    // object or as a string holding JSON both arrive in RewardJson as JSON text.
    static PurchaseResult Parse(std::string_view payloadJson);
};

}  // namespace YaravoSDK
