#include "engine/platform/AppServices.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {
namespace {

class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // The raw pointer is taken before ownership moves to PreferenceStore, so tests can still
        // reach the store's test controls.
        prefs_ = store.get();
        PreferenceStore::SetCurrent(std::move(store));
        // A test must never launch the desktop's browser or mail client.
        AppServices::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return openResult_;
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it must be removed before the fixture is destroyed.
        // Handler and reachability are reset too, because they would carry over into the next
        // test.
        AppServices::SetUrlOpener(nullptr);
        AppServices::SetQuitHandler(nullptr);
        AppServices::SetNetworkReachable(true);
        PreferenceStore::SetCurrent(nullptr);
    }

    // Not owned; usable only while the store from SetUp is the current one.
    MemoryPreferenceStore* prefs_ = nullptr;
    std::vector<std::string> opened_;
    // What the opener reports. It is read on each call, so a test can change it between two calls.
    bool openResult_ = true;
};

TEST_F(AppServicesTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = AppServices::DeviceUniqueId();
    // The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(AppServices::DeviceUniqueId(), id);
    // Flushed at once, so it is the same after a restart.
    EXPECT_EQ(prefs_->ReopenFlushed()->GetString(AppServices::kDeviceIdKey), id);

    // Replaces the store that prefs_ points to, so prefs_ must not be used from here on. An empty
    // store holds no id, which forces a new one.
    PreferenceStore::SetCurrent(std::make_unique<MemoryPreferenceStore>());
    EXPECT_NE(AppServices::DeviceUniqueId(), id);  // another device
}

TEST_F(AppServicesTest, DeviceIdIsKeptForTheNextFlushWhenStorageFails) {
    // With flushing broken, the id still has to be returned and stay the same within the run. It
    // remains in the store as an unflushed change, and the next flush that works writes it out.
    prefs_->SetFlushFails(true);
    const std::string id = AppServices::DeviceUniqueId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(AppServices::DeviceUniqueId(), id);
    EXPECT_TRUE(prefs_->hasUnflushedChanges());
    prefs_->SetFlushFails(false);
    ASSERT_TRUE(prefs_->Flush());
    EXPECT_EQ(prefs_->ReopenFlushed()->GetString(AppServices::kDeviceIdKey), id);
}

TEST_F(AppServicesTest, VersionAndReachability) {
    // regex_match must cover the whole string, so a suffix after the three numbers would fail.
    EXPECT_TRUE(std::regex_match(std::string(AppServices::AppVersion()), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
    EXPECT_TRUE(AppServices::IsNetworkReachable());
    AppServices::SetNetworkReachable(false);
    EXPECT_FALSE(AppServices::IsNetworkReachable());
}

TEST_F(AppServicesTest, OpenUrlGoesThroughTheOpener) {
    EXPECT_TRUE(AppServices::OpenUrl("https://quorvel.example/help"));
    openResult_ = false;
    EXPECT_FALSE(AppServices::OpenUrl("mailto:a@b.example"));
    EXPECT_FALSE(AppServices::OpenUrl(""));  // refused before reaching the opener
    // The mailto link is listed although its call returned false, since the opener did receive it;
    // the empty one never got that far.
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://quorvel.example/help", "mailto:a@b.example"}));
}

TEST_F(AppServicesTest, QuitGoesToTheInstalledHandler) {
    // With no handler installed the request reports false. This relies on TearDown having cleared
    // the handler of an earlier test.
    EXPECT_FALSE(AppServices::RequestQuit());
    int calls = 0;
    AppServices::SetQuitHandler([&] { ++calls; });
    EXPECT_TRUE(AppServices::RequestQuit());
    EXPECT_EQ(calls, 1);
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    // Encoding works byte by byte with upper-case hex digits, so a character of three UTF-8 bytes
    // becomes three escapes. The last input is built with an explicit length of 3, because it
    // starts with a zero byte that would otherwise end the string.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {" ", "%20"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"100%", "100%25"},
        {"\r\n\t", "%0D%0A%09"},
        {"\xC3\xA9", "%C3%A9"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
        {"\xF0\x9F\x8E\x89", "%F0%9F%8E%89"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PercentEncode(in), out) << in;
}

TEST(BuildMailto, EncodesEveryPart) {
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        const char* link;
    };
    // An empty part is left out together with its name, and the first part present takes the "?".
    // A bare line feed becomes %0D%0A, while an existing CR LF pair stays one pair instead of
    // gaining a second CR. In the address the "@" stays as it is but "+" is encoded.
    const Case cases[] = {
        {"help@quorvel.example", "Hi & bye?", "Line 1\nLine 2 \xC3\xA9",
         "mailto:help@quorvel.example?subject=Hi%20%26%20bye%3F&body=Line%201%0D%0ALine%202%20%C3%A9"},
        {"a+tag@x.example", "", "id=42", "mailto:a%2Btag@x.example?body=id%3D42"},
        {"a@x.example", "Only subject", "", "mailto:a@x.example?subject=Only%20subject"},
        {"a@x.example", "", "", "mailto:a@x.example"},
        {"a@x.example", "", "crlf\r\nkept", "mailto:a@x.example?body=crlf%0D%0Akept"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildMailto(c.address, c.subject, c.body), c.link) << c.body;
}

TEST(IsValidMailAddress, TakesPlainAddressesOnly) {
    struct Case {
        const char* address;
        bool valid;
    };
    // Each entry names Case, because a loop over a bare braced list has to deduce one element type
    // from its entries.
    for (const Case& c : {
             Case{"support@quorvel.example", true},
             Case{"first.last+tag@mail.quorvel.example", true},
             Case{"o'neil_99@a-b.example", true},
             Case{"", false},
             Case{"support", false},
             Case{"support@", false},
             Case{"@quorvel.example", false},
             Case{"support@localhost", false},  // one label only
             Case{"a@b@quorvel.example", false},
             // Each of these would add a field or a header to the link.
             Case{"support@quorvel.example?cc=x@evil.example", false},
             Case{"support@quorvel.example&bcc=x@evil.example", false},
             Case{"support@quorvel.example#frag", false},
             Case{"sup%0Aport@quorvel.example", false},
             Case{"support@quorvel.example\r\nBcc: x@evil.example", false},
             Case{"support@quorvel.example\n", false},
             Case{"sup port@quorvel.example", false},
             Case{"sup\tport@quorvel.example", false},
             Case{".support@quorvel.example", false},
             Case{"sup..port@quorvel.example", false},
             Case{"support.@quorvel.example", false},
             Case{"support@-quorvel.example", false},
             Case{"support@quorvel-.example", false},
             Case{"support@quorvel..example", false},
             Case{"support@quorvel.example.", false},
             Case{"support@quor_vel.example", false},
             Case{"\"quoted\"@quorvel.example", false},
         }) {
        EXPECT_EQ(AppServices::IsValidMailAddress(c.address), c.valid) << c.address;
    }
    // The part before the "@" may have up to 64 characters: 64 pass and 65 do not.
    EXPECT_TRUE(AppServices::IsValidMailAddress(std::string(64, 'a') + "@quorvel.example"));
    EXPECT_FALSE(AppServices::IsValidMailAddress(std::string(65, 'a') + "@quorvel.example"));
    constexpr char kNul[] = "sup\0port@quorvel.example";
    // sizeof counts the closing zero, hence the - 1. Passing the length keeps the inner zero byte
    // in the string, so the check sees the whole address and not just "sup".
    EXPECT_FALSE(AppServices::IsValidMailAddress(std::string(kNul, sizeof kNul - 1)));
}

}  // namespace
}  // namespace engine
