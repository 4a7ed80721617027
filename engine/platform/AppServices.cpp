/*
 * The reachability flag, URL opener and quit handler live in file-level variables, so the whole
 * process shares them, while the device id is kept in the current preference store. Opening a URL
 * goes to the installed opener or else to SDL; a quit request goes to the installed handler or
 * else is refused. The mail helpers hold no state: building a link encodes its parts but does not
 * validate the address, so a caller that wants that check makes it first.
 */
#include "engine/platform/AppServices.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {

// Atomic, so one thread may set it while another reads it; it reads as reachable until told
// otherwise.
std::atomic<bool> g_reachable{true};
AppServices::UrlOpener g_urlOpener;
AppServices::QuitHandler g_quitHandler;

bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("cannot open " + url + ": " + SDL_GetError());
    return false;
}

// A version 4 UUID: 122 random bits in the usual 8-4-4-4-12 form.
std::string NewDeviceId() {
    // Four 32-bit draws fill the 16 bytes, each draw split low byte first.
    std::random_device rd;
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t r = rd();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // The top four bits of byte 6 carry the version and the top two of byte 8 the variant: 0xAB
    // becomes 0x4B, and 0xFF becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the closing NUL.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

}  // namespace

std::string AppServices::DeviceUniqueId() {
    PreferenceStore& prefs = PreferenceStore::Current();
    std::string id = prefs.GetString(kDeviceIdKey);
    // An empty stored value counts as no id, so a new one replaces it.
    if (!id.empty()) return id;
    id = NewDeviceId();
    prefs.SetString(kDeviceIdKey, id);
    // A failed flush keeps the id dirty; the next flush of the store writes it.
    prefs.Flush();
    return id;
}

bool AppServices::IsNetworkReachable() { return g_reachable; }
void AppServices::SetNetworkReachable(bool reachable) { g_reachable = reachable; }

bool AppServices::OpenUrl(const std::string& url) {
    if (url.empty()) {
        Log::Error("cannot open an empty URL");
        return false;
    }
    return g_urlOpener ? g_urlOpener(url) : OpenWithSdl(url);
}

bool AppServices::IsValidMailAddress(std::string_view address) {
    if (address.empty() || address.size() > 254) return false;
    const size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    // Rejecting a leading dot here is also what lets the loop below look at local[i - 1] without
    // checking i.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
    constexpr std::string_view kLocalSigns = "!$'*+-/=^_`{|}~";
    for (size_t i = 0; i < local.size(); ++i) {
        const char c = local[i];
        if (c == '.') {
            if (local[i - 1] == '.') return false;
        } else if (!alnum(c) && kLocalSigns.find(c) == std::string_view::npos) {
            return false;
        }
    }
    int labels = 0;
    size_t start = 0;
    // The <= lets a trailing dot or an empty domain yield one last empty label, which is refused:
    // for "x." start reaches 2, the size, and the label there is empty.
    while (start <= domain.size()) {
        size_t end = domain.find('.', start);
        if (end == std::string_view::npos) end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!alnum(c) && c != '-') return false;
        ++labels;
        start = end + 1;
    }
    return labels >= 2;
}

void AppServices::SetUrlOpener(UrlOpener opener) { g_urlOpener = std::move(opener); }

void AppServices::SetQuitHandler(QuitHandler handler) { g_quitHandler = std::move(handler); }

bool AppServices::RequestQuit() {
    if (!g_quitHandler) {
        Log::Warning("quit requested but the app loop installed no quit handler");
        return false;
    }
    // The handler returns nothing, so true means only that it was called.
    g_quitHandler();
    return true;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and index kHex out of range.
        // The two bytes C3 A9 come out as "%C3%A9".
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string BuildMailto(std::string_view address, std::string_view subject, std::string_view body) {
    std::string link = "mailto:";
    // Only the last '@' stays literal; an earlier one falls into the local part and becomes %40.
    size_t at = address.rfind('@');
    if (at == std::string_view::npos) {
        link += PercentEncode(address);
    } else {
        link += PercentEncode(address.substr(0, at));
        link += '@';
        link += PercentEncode(address.substr(at + 1));
    }
    std::string crlfBody;
    for (size_t i = 0; i < body.size(); ++i) {
        // A lone newline gains a '\r' while an existing CRLF stays as it is, so "a\nb" ends up as
        // "a%0D%0Ab".
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlfBody += '\r';
        crlfBody += body[i];
    }
    // The first field present takes '?', so a body without a subject still starts the query
    // correctly.
    char sep = '?';
    if (!subject.empty()) {
        link += sep;
        link += "subject=" + PercentEncode(subject);
        sep = '&';
    }
    if (!crlfBody.empty()) {
        link += sep;
        link += "body=" + PercentEncode(crlfBody);
    }
    return link;
}

}  // namespace engine
