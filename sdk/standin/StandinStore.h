#pragma once
// The stand-in SDK's files, so that accounts, accepted terms, orders and the cloud copy survive a
// restart of the game:
//   <dataDir>/accounts.json                      known accounts and the signed-in one
//   <dataDir>/accounts/<userId>/cloud.json       the account's cloud copy
//   <dataDir>/accounts/<userId>/orders.json      orders and their states
//   <dataDir>/accounts/<userId>/redeems.json     codes the account has used
//   <dataDir>/accounts/<userId>/terms.json       the policy sets it accepted
//   <dataDir>/telemetry.jsonl                    tracked events, one per line
// Every write goes to a temporary file of its own first and is renamed over the old one, so a
// process killed mid-write leaves the previous content, and two processes sharing the folder never
// write into each other's temporary file. Safe from any thread: one lock orders the accesses.
#include <filesystem>
#include <mutex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace YaravoSDK::Standin {

class StandinStore {
public:
    explicit StandinStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}
    const std::filesystem::path& dir() const { return dir_; }

    // A user id becomes a folder name, so only letters, digits, '-' and '_' (1 to 64) are taken.
    static bool IsValidUserId(std::string_view id);

    // Absent when missing; a file that does not parse is reported through error and reads absent.
    std::optional<nlohmann::ordered_json> ReadJson(const std::filesystem::path& relative, std::string* error = nullptr) const;
    std::optional<std::string> ReadText(const std::filesystem::path& relative) const;
    // False (with why) when the write failed; the previous content is then still in place.
    bool WriteText(const std::filesystem::path& relative, std::string_view text, std::string* error = nullptr) const;
    bool WriteJson(const std::filesystem::path& relative, const nlohmann::ordered_json& value, std::string* error = nullptr) const;
    bool AppendLine(const std::filesystem::path& relative, std::string_view line, std::string* error = nullptr) const;

    static std::filesystem::path AccountFile(std::string_view userId, std::string_view file) {
        return std::filesystem::path("accounts") / std::string(userId) / std::string(file);
    }

private:
    std::filesystem::path dir_;
    mutable std::mutex lock_;
    mutable uint64_t writes_ = 0;
};

}  // namespace YaravoSDK::Standin
