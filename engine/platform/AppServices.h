#pragma once
// Small services the platform gives the game: device id, app version, network reachability,
// opening a URL, asking the app to quit; and the mail-link helpers.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The one place the app's version is written.
inline constexpr std::string_view kAppVersion = "0.1.0";

class AppServices {
public:
    // Preference key of the device id.
    static constexpr const char* kDeviceIdKey = "engine.deviceId";

    // A random id made on first use and kept in the current preference store (flushed at once).
    static std::string DeviceUniqueId();
    static std::string_view AppVersion() { return kAppVersion; }

    // The desktop cannot ask the OS cheaply, so reachability is a value the app (or a test) sets.
    static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);

    // Opens a URL with the system's handler. The opener is replaceable so tests never launch one;
    // a null opener puts SDL's back.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static bool OpenUrl(const std::string& url);

    // A plain address (local@domain) that can stand in a mailto: link as written. The local part
    // holds letters, digits and !$'*+-/=^_`{|}~ with single dots between them (at most 64
    // characters); the domain two or more dot-separated labels of letters, digits and inner
    // hyphens; 254 characters in all. "?", "&", "#", "%", white space and control characters never
    // pass, so a configured address cannot add fields or headers to the link.
    static bool IsValidMailAddress(std::string_view address);
    static void SetUrlOpener(UrlOpener opener);

    // The app loop installs the handler; RequestQuit returns false when none is installed.
    using QuitHandler = std::function<void()>;
    static void SetQuitHandler(QuitHandler handler);
    static bool RequestQuit();
};

// RFC 3986 percent-encoding: unreserved characters (A-Z a-z 0-9 - . _ ~) kept, every other byte
// (each byte of a UTF-8 sequence too) as %XX in upper case.
std::string PercentEncode(std::string_view text);
// mailto:address?subject=...&body=... with every part percent-encoded (the '@' stays) and line
// breaks in the body sent as CRLF, as mail links require. Empty subject or body is left out.
std::string BuildMailto(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace engine
