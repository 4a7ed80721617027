/*
 * Exercises a key-value save store that is held in memory as ordered JSON and written whole, as a
 * single text entry: indented JSON, compressed with raw DEFLATE, then Base64. The tests change
 * values through static calls and read the entry back with an independent decoder, often from
 * ReopenFlushed, which holds what a restart would find. Placing the helper object loads the saved
 * entry and gives the events somewhere to be raised; the static calls also work without it. The
 * store underneath counts its flushes and can be told to fail them, which is how write timing,
 * batches and retries are checked.
 */
#include "game/shell/PlayerPrefsHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "ShellTestSupport.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;

// ordered_json iterates in insertion order, so the result shows whether the order of keys survived
// a save and a load.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

class PlayerPrefsHelperTest : public ShellTest {
protected:
    // Reads the running store, whether flushed or not. Tests that care about what reached the disk
    // go through ReopenFlushed instead.
    std::string SavedEntry() const { return store->GetString(PlayerPrefsHelper::kEntryKey); }
    // The saved JSON as the independent decoder reads it.
    Json SavedJson() const {
        auto text = DecodeSaved(SavedEntry());
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. The null result below then lets the test go on without reading an empty
        // optional.
        EXPECT_TRUE(text.has_value());
        return text ? Json::parse(*text) : Json();
    }
};

TEST_F(PlayerPrefsHelperTest, SavedFormDecodesIndependentlyAndLoadsBackInOrder) {
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    const std::string name = "Zoë ✓ 名前";
    // A text that is itself JSON must come back as the same text, spaces included, and not as a
    // nested object.
    const std::string record = R"({"Coin": 200, "Nested": {"list": [1, 2, 3]}})";
    PlayerPrefsHelper::SetInt("Level", 7);
    PlayerPrefsHelper::SetFloat("Volume", 0.25f);
    PlayerPrefsHelper::SetString("Name", name);
    PlayerPrefsHelper::SetString("Record", record);

    const std::string saved = SavedEntry();
    EXPECT_EQ(saved.find_first_of("\r\n"), std::string::npos);
    const auto text = DecodeSaved(saved);
    ASSERT_TRUE(text.has_value()) << "not Base64 of a raw DEFLATE stream";
    EXPECT_NE(text->find("\n  \"Level\": 7"), std::string::npos) << "the JSON text is written indented";
    EXPECT_EQ(Json::parse(*text), PlayerPrefsHelper::prefs());

    Restart();
    EXPECT_TRUE(PlayerPrefsHelper::Load());
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Level"), 7);
    EXPECT_FLOAT_EQ(PlayerPrefsHelper::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefsHelper::GetString("Name"), name);
    EXPECT_EQ(PlayerPrefsHelper::GetString("Record"), record);
    EXPECT_EQ(KeysOf(PlayerPrefsHelper::prefs()), (std::vector<std::string>{"Level", "Volume", "Name", "Record"}));

    // Overwriting a loaded key must keep its place rather than move it to the end.
    PlayerPrefsHelper::SetInt("Level", 8);
    EXPECT_EQ(KeysOf(SavedJson()), (std::vector<std::string>{"Level", "Volume", "Name", "Record"}));
    EXPECT_EQ(SavedJson()["Level"], 8);
}

// The result of Load and the state it leaves are separate columns because they do not go together:
// a saved "null" returns false yet empties the store, while a damaged entry returns false and
// keeps what was there.
struct LoadCase {
    const char* name;
    std::optional<std::string> entry;  // nullopt: no saved entry
    bool loads;
    std::optional<Json> storeAfter;  // nullopt: the earlier store is kept
    bool unreadable;                 // error logged and the text kept aside at the next write
};

TEST_F(PlayerPrefsHelperTest, LoadOutcomes) {
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so only the encoding of this otherwise
    // well-formed JSON is wrong.
    const std::string invalidUtf8Json = "{\"Name\": \"\xff\xfe\"}";
    // The "zlib header" row puts two header bytes before a valid raw stream, so a wrapped stream
    // counts as unreadable. The last row shows that another compression level and other whitespace
    // still load.
    const std::vector<LoadCase> cases = {
        {"no entry", std::nullopt, false, std::nullopt, false},
        {"empty object", EncodeSaved("{}"), true, Json::object(), false},
        {"null", EncodeSaved("null"), false, Json::object(), false},
        {"bad Base64", std::string("not*base64!"), false, std::nullopt, true},
        {"bad DEFLATE", Base64Of("\xff\xff\xff\xff garbage"), false, std::nullopt, true},
        {"zlib header", Base64Of(std::string("\x78\xda") + RawDeflate("{}", 9)), false, std::nullopt, true},
        {"JSON array", EncodeSaved("[1, 2]"), false, std::nullopt, true},
        {"not JSON", EncodeSaved("{\"a\": "), false, std::nullopt, true},
        {"invalid UTF-8", EncodeSaved(invalidUtf8Json), false, std::nullopt, true},
        {"level-1 stream", EncodeSaved("{\"x\": 1,\n\t\"y\": \"z\"}", 1), true, Json{{"x", 1}, {"y", "z"}}, false},
    };
    const Json before = {{"Before", 1}};

    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh store and first loads {"Before": 1}, so that a kept store can be
        // told from an emptied one and no copy is left from the case before.
        InstallStore(std::make_unique<engine::MemoryPreferenceStore>());
        PlayerPrefsHelper::ResetInMemoryStore();
        store->SetString(PlayerPrefsHelper::kEntryKey, EncodeSaved(before.dump()));
        ASSERT_TRUE(PlayerPrefsHelper::Load());
        if (c.entry) store->SetString(PlayerPrefsHelper::kEntryKey, *c.entry);
        else store->DeleteKey(PlayerPrefsHelper::kEntryKey);

        LogRecorder log;
        EXPECT_EQ(PlayerPrefsHelper::Load(), c.loads);
        EXPECT_EQ(PlayerPrefsHelper::prefs(), c.storeAfter.value_or(before));
        EXPECT_EQ(log.Errors() > 0, c.unreadable);

        PlayerPrefsHelper::SetInt("After", 2);
        EXPECT_EQ(SavedJson()["After"], 2) << "the next write replaces the entry";
        // The write above replaced the entry, so the copy is the one place where the unreadable
        // text still exists. It must equal the original byte for byte.
        if (c.unreadable) EXPECT_EQ(store->GetString(PlayerPrefsHelper::kUnreadableCopyKey), *c.entry);
        else EXPECT_FALSE(store->HasKey(PlayerPrefsHelper::kUnreadableCopyKey));

        // The copy is made once: a later write leaves it as it is.
        store->SetString(PlayerPrefsHelper::kUnreadableCopyKey, "seen");
        PlayerPrefsHelper::SetInt("After", 3);
        EXPECT_EQ(store->GetString(PlayerPrefsHelper::kUnreadableCopyKey), "seen");
    }
}

TEST_F(PlayerPrefsHelperTest, EveryChangeIsFlushedBeforeItReturns) {
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    PlayerPrefsHelper::SetString("Keep", "k");
    // The order matters: "SetInt again" needs A to exist, and so does DeleteKey, since deleting an
    // absent key writes nothing. Save and ForceSave must flush although no value has changed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetInt", [] { PlayerPrefsHelper::SetInt("A", 1); }},
        {"SetInt again", [] { PlayerPrefsHelper::SetInt("A", 2); }},
        {"SetFloat", [] { PlayerPrefsHelper::SetFloat("B", 1.5f); }},
        {"SetString", [] { PlayerPrefsHelper::SetString("C", ""); }},
        {"DeleteKey", [] { PlayerPrefsHelper::DeleteKey("A"); }},
        {"Save", [] { EXPECT_TRUE(PlayerPrefsHelper::Save()); }},
        {"ForceSave", [] { EXPECT_TRUE(PlayerPrefsHelper::ForceSave()); }},
    };
    for (auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const int flushes = store->successfulFlushes();
        change();
        // Exactly one more, so a change that flushed twice would fail as well as one that did not
        // flush.
        EXPECT_EQ(store->successfulFlushes(), flushes + 1);
        // What a restart would read already matches the store in memory.
        auto reopened = store->ReopenFlushed();
        const auto text = DecodeSaved(reopened->GetString(PlayerPrefsHelper::kEntryKey));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(Json::parse(*text), PlayerPrefsHelper::prefs());
    }
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("C")) << "an empty text is a value";
    EXPECT_EQ(PlayerPrefsHelper::GetString("C"), "");

    const int flushes = store->successfulFlushes();
    const std::string entry = SavedEntry();
    PlayerPrefsHelper::DeleteKey("Absent");
    EXPECT_EQ(store->successfulFlushes(), flushes) << "deleting an absent key writes nothing";
    EXPECT_EQ(SavedEntry(), entry);

    PlayerPrefsHelper::DeleteAll();
    // DeleteAll writes an empty object and does not remove the entry. With no entry, Load would
    // return false and keep whatever was in memory, as the LoadOutcomes table shows.
    EXPECT_EQ(DecodeSaved(store->ReopenFlushed()->GetString(PlayerPrefsHelper::kEntryKey)), "{}");
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("Keep"));
}

TEST_F(PlayerPrefsHelperTest, EventsAreRaisedOnTheRegisteredObject) {
    auto& helper = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    int saved = 0, forced = 0;
    // The connections are held in named variables so that they last to the end of the test.
    auto a = helper.onSaved.Connect([&] { ++saved; });
    auto b = helper.onForceSaved.Connect([&] { ++forced; });
    PlayerPrefsHelper::SetInt("A", 1);
    PlayerPrefsHelper::ForceSave();
    // SetInt raises only onSaved and ForceSave only onForceSaved. If either call raised both, a
    // counter would reach 2.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(forced, 1);

    helper.gameObject().Destroy();
    world->StepFrames(1);
    EXPECT_EQ(PlayerPrefsHelper::Instance(), nullptr);
    PlayerPrefsHelper::SetInt("A", 2);  // still written without an object
    EXPECT_EQ(SavedJson()["A"], 2);
}

TEST_F(PlayerPrefsHelperTest, UseBeforeTheStoreObjectWakesLoadsTheSavedEntryFirst) {
    // Written straight to the store, so the helper's memory knows nothing of it yet.
    store->SetString(PlayerPrefsHelper::kEntryKey, EncodeSaved(R"({"Coins": 50, "Level": 3})"));
    LogRecorder log;
    // Without a load first, memory would hold only Level, and writing it out would wipe Coins from
    // the saved entry.
    PlayerPrefsHelper::SetInt("Level", 4);  // no store object yet
    EXPECT_EQ(log.Warnings("before its object woke"), 1);
    EXPECT_EQ(SavedJson(), (Json{{"Coins", 50}, {"Level", 4}})) << "the earlier saved state survives";

    Place<PlayerPrefsHelper>("PlayerPrefsHelper");  // the wake still loads
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Coins"), 50);
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Level"), 4);
    EXPECT_EQ(log.Warnings("before its object woke"), 1);
}

TEST_F(PlayerPrefsHelperTest, EveryWakeOfAStoreObjectReadsTheSavedEntry) {
    store->SetString(PlayerPrefsHelper::kEntryKey, EncodeSaved(R"({"Level": 3})"));
    LogRecorder log;
    auto& first = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Level"), 3);

    // After sign-out the first scene comes again, and its new store object reads the entry again
    // although the store was read before.
    first.gameObject().Destroy();
    // The frame lets the old object go before the new one wakes.
    world->StepFrames(1);
    // Changed behind the helper's back: a 3 below would mean the value came from memory, a 9 that
    // the entry was read again.
    store->SetString(PlayerPrefsHelper::kEntryKey, EncodeSaved(R"({"Level": 9})"));
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Level"), 9);
    EXPECT_EQ(log.Warnings(), 0) << "a store object placed first never needs the early load";
}

TEST_F(PlayerPrefsHelperTest, FailedFlushIsReportedAndRetriedByTheNextWrite) {
    auto& helper = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    int saved = 0;
    auto c = helper.onSaved.Connect([&] { ++saved; });
    // This write succeeds and brings saved to 1; the three failing ones below must leave it there.
    PlayerPrefsHelper::SetInt("A", 1);
    store->SetFlushFails(true);
    {
        LogRecorder log;
        PlayerPrefsHelper::SetInt("B", 2);
        EXPECT_FALSE(PlayerPrefsHelper::Save());
        EXPECT_FALSE(PlayerPrefsHelper::ForceSave());
        EXPECT_GE(log.Errors("writing the save store failed"), 1);
    }
    EXPECT_EQ(saved, 1) << "a failed write is not announced as saved";
    EXPECT_EQ(PlayerPrefsHelper::GetInt("B"), 2) << "the store in memory is kept";

    store->SetFlushFails(false);
    // A write stores the whole JSON and not just the changed key, so setting C also brings B to
    // disk.
    PlayerPrefsHelper::SetInt("C", 3);
    const auto text = DecodeSaved(store->ReopenFlushed()->GetString(PlayerPrefsHelper::kEntryKey));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Json::parse(*text), (Json{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST_F(PlayerPrefsHelperTest, GettersConvertMismatchedTypesWithoutThrowing) {
    const Json stored = Json::parse(R"({
        "int": 42, "negative": -7, "big": 1e12, "small": -1e12, "huge": 18446744073709551615,
        "float": 2.6, "digits": "17", "text": "abc", "spaced": " 5", "bool": true,
        "object": {"a": 1}, "array": [1], "null": null })");
    // Loads from a text passed in directly, without going through the store's entry.
    ASSERT_TRUE(PlayerPrefsHelper::LoadPrefsWithCompressedString(EncodeSaved(stored.dump())));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Numbers outside the int32 range are clamped, so 1e12 reads as 2147483647, and 2.6 rounds to
    // 3. Text made of digits converts, but a leading space is enough to give 0. Booleans,
    // containers, null and absent keys give 0 and an empty text. 1e12 was parsed as a
    // floating-point number, which is why its text ends in ".0".
    const std::vector<Row> rows = {
        {"int", 42, 42.0f, "42"},
        {"negative", -7, -7.0f, "-7"},
        {"big", kMax, 1e12f, "1000000000000.0"},
        {"small", kMin, -1e12f, "-1000000000000.0"},
        {"huge", kMax, 1.8446744e19f, "18446744073709551615"},
        {"float", 3, 2.6f, "2.6"},
        {"digits", 17, 17.0f, "17"},
        {"text", 0, 0.0f, "abc"},
        {"spaced", 0, 0.0f, " 5"},
        {"bool", 0, 0.0f, ""},
        {"object", 0, 0.0f, ""},
        {"array", 0, 0.0f, ""},
        {"null", 0, 0.0f, ""},
        {"absent", 0, 0.0f, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(PlayerPrefsHelper::GetInt(r.key), r.asInt);
        EXPECT_FLOAT_EQ(PlayerPrefsHelper::GetFloat(r.key), r.asFloat);
        EXPECT_EQ(PlayerPrefsHelper::GetString(r.key), r.asString);
    }
    // The getters return the same defaults for a null value and for an absent key; HasKey tells
    // the two apart.
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("null"));
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("absent"));
}

TEST_F(PlayerPrefsHelperTest, RefusesValuesTheSavedFormCannotHold) {
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    PlayerPrefsHelper::SetInt("A", 1);
    const int flushes = store->successfulFlushes();
    LogRecorder log;
    // 0xc3 opens a two-byte UTF-8 sequence that is never finished. The next two calls fail for a
    // bad byte in the key and for infinity, which JSON cannot express.
    PlayerPrefsHelper::SetString("Name", "bad \xc3");
    PlayerPrefsHelper::SetInt("bad \xff key", 1);
    PlayerPrefsHelper::SetFloat("F", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_EQ(store->successfulFlushes(), flushes);
    // The values are refused before they reach memory. Since each write stores everything, a bad
    // value kept there would be part of the next write too.
    EXPECT_EQ(PlayerPrefsHelper::prefs(), (Json{{"A", 1}}));
}

TEST_F(PlayerPrefsHelperTest, ABatchJoinsItsChangesIntoOneWriteAtItsEnd) {
    auto& helper = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    int saved = 0, forceSaved = 0;
    auto a = helper.onSaved.Connect([&] { ++saved; });
    auto b = helper.onForceSaved.Connect([&] { ++forceSaved; });
    const int flushes = store->successfulFlushes();
    {
        // The outermost scope does the writing, when it ends. A is set and deleted again inside
        // it, so the single write holds only B and C.
        PlayerPrefsHelper::Batch outer;
        PlayerPrefsHelper::SetInt("A", 1);
        {
            PlayerPrefsHelper::Batch inner;
            PlayerPrefsHelper::SetString("B", "two");
            // Inside a batch even ForceSave waits. Its event is raised once at the end, next to
            // onSaved, and both share one flush.
            PlayerPrefsHelper::ForceSave();
            // True here does not mean that anything was written: the flush count checked below has
            // not moved.
            EXPECT_TRUE(inner.Commit()) << "an inner scope only hands on";
        }
        PlayerPrefsHelper::DeleteKey("A");
        PlayerPrefsHelper::SetInt("C", 3);
        EXPECT_EQ(PlayerPrefsHelper::GetInt("C"), 3) << "reads see a change at once";
        EXPECT_EQ(store->successfulFlushes(), flushes);
        EXPECT_FALSE(store->ReopenFlushed()->HasKey(PlayerPrefsHelper::kEntryKey)) << "nothing on disk yet";
        EXPECT_EQ(saved + forceSaved, 0);
    }
    EXPECT_EQ(store->successfulFlushes(), flushes + 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(forceSaved, 1);
    const auto text = DecodeSaved(store->ReopenFlushed()->GetString(PlayerPrefsHelper::kEntryKey));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Json::parse(*text), (Json{{"B", "two"}, {"C", 3}}));

    // A scope with no change writes nothing; after it, saving is immediate again.
    { PlayerPrefsHelper::Batch idle; }
    EXPECT_EQ(store->successfulFlushes(), flushes + 1);
    PlayerPrefsHelper::SetInt("D", 4);
    EXPECT_EQ(store->successfulFlushes(), flushes + 2);
}

TEST_F(PlayerPrefsHelperTest, ASyncedBatchWaitsForTheDiskEvenWithNothingNew) {
    Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    PlayerPrefsHelper::SetInt("A", 1);
    EXPECT_EQ(store->syncedFlushes(), 0) << "an ordinary change does not wait for the disk";
    {
        PlayerPrefsHelper::Batch synced(engine::Durability::PowerCut);
        PlayerPrefsHelper::SetInt("A", 2);
        PlayerPrefsHelper::Batch inner;  // an ordinary scope inside keeps the outer request
        PlayerPrefsHelper::SetInt("B", 3);
    }
    // Both scopes have ended with one synced flush between them, so the inner scope neither wrote
    // by itself nor lowered the outer durability.
    EXPECT_EQ(store->syncedFlushes(), 1);
    {
        // Vouching for what an earlier, ordinary write stored.
        PlayerPrefsHelper::Batch synced(engine::Durability::PowerCut);
        // Nothing changed in this scope, yet the commit must still sync, taking the count from 1
        // to 2. An ordinary idle batch writes nothing. The end of the scope must not sync a second
        // time.
        EXPECT_TRUE(synced.Commit());
    }
    EXPECT_EQ(store->syncedFlushes(), 2);
}

TEST_F(PlayerPrefsHelperTest, AFailedBatchWriteIsReportedAndTheNextWriteCarriesIt) {
    auto& helper = Place<PlayerPrefsHelper>("PlayerPrefsHelper");
    int saved = 0;
    auto c = helper.onSaved.Connect([&] { ++saved; });
    store->SetFlushFails(true);
    {
        LogRecorder log;
        PlayerPrefsHelper::Batch batch(engine::Durability::PowerCut);
        PlayerPrefsHelper::SetInt("A", 1);
        PlayerPrefsHelper::SetInt("B", 2);
        // Committing by hand is what makes the result available, since the end of a scope cannot
        // return one.
        EXPECT_FALSE(batch.Commit()) << "a delivery must not be acknowledged on a failed write";
        // This true says nothing about the data, which is still not on disk. Only the first Commit
        // of a scope reports on the write.
        EXPECT_TRUE(batch.Commit()) << "a second commit of the same scope does nothing";
        EXPECT_GE(log.Errors("writing the save store failed"), 1);
    }
    EXPECT_EQ(saved, 0);
    store->SetFlushFails(false);
    // A and B stayed in memory after the failed commit, so the next ordinary write takes them
    // along with C.
    PlayerPrefsHelper::SetInt("C", 3);
    const auto text = DecodeSaved(store->ReopenFlushed()->GetString(PlayerPrefsHelper::kEntryKey));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Json::parse(*text), (Json{{"A", 1}, {"B", 2}, {"C", 3}}));
}

}  // namespace
}  // namespace Quorvel::testing
