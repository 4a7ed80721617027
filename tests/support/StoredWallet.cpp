// Checks the wallet a run of the game left in a data directory, as the game itself reads it: the
// "PlayerPrefs" entry of the preference store, decoded, and the wallet record inside it.
//
//   stored_wallet DATA_DIR Heart=4 CurrentLevel=1 ...
//
// Prints the record and exits 0 when every named amount matches, 1 otherwise (2 on bad use). An
// amount the record does not hold counts as 0, as the wallet reads it.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/codec/Json.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: stored_wallet DATA_DIR [Name=amount ...]\n";
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "prefs.db";
    if (!std::filesystem::exists(file)) {
        std::cerr << "no preference store at " << file << "\n";
        return 1;
    }
    auto store = engine::SqlitePreferenceStore::Open(file);
    if (!store) {
        std::cerr << "cannot open " << file << "\n";
        return 1;
    }
    const std::string entry = store->GetString(Quorvel::PlayerPrefsHelper::kEntryKey);
    const auto prefs = Quorvel::PlayerPrefsHelper::LoadPrefsWithCompressedStringTemporarily(entry);
    if (!prefs || !prefs->contains(Quorvel::Game_Config::SaveResourceKey) ||
        !(*prefs)[Quorvel::Game_Config::SaveResourceKey].is_string()) {
        std::cerr << "the store holds no readable wallet record\n";
        return 1;
    }
    const auto record = engine::codec::ParseJson((*prefs)[Quorvel::Game_Config::SaveResourceKey].get<std::string>());
    if (!record) {
        std::cerr << "the wallet record is not JSON\n";
        return 1;
    }
    std::cout << record->dump(2) << "\n";

    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        int expected = 0;
        if (eq == std::string::npos ||
            std::from_chars(arg.data() + eq + 1, arg.data() + arg.size(), expected).ec != std::errc()) {
            std::cerr << "not Name=amount: " << arg << "\n";
            return 2;
        }
        const std::string name = arg.substr(0, eq);
        // An amount the record lacks reads as 0, as the wallet reads it (no stars won yet, say).
        const auto amount = record->contains(name) ? engine::codec::ReadInt32(*record, name) : std::optional<int32_t>(0);
        if (amount != expected) {
            std::cerr << name << ": expected " << expected << ", stored "
                      << (amount ? std::to_string(*amount) : std::string("nothing")) << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
