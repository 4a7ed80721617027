/*
 * Parses a text script into a list of pointer events and replays them into Input. ParseInputScript
 * walks the text line by line, strips comments, splits words and has ParseLine check each event
 * against the frame before it, stopping at the first error. The resulting list is in frame order,
 * which lets the player keep a single index and move it forward only.
 */
#include "engine/ui/InputScript.h"

#include <charconv>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {

constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

// The words are views into the caller's text, not copies, so they are valid only as long as that
// text.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseNumber(std::string_view word, float& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up, so "12px" fails, and the finite check turns away "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

std::optional<InputScriptEvent::Kind> ParseKind(std::string_view word) {
    using K = InputScriptEvent::Kind;
    if (word == "down") return K::Down;
    if (word == "up") return K::Up;
    if (word == "move") return K::Move;
    if (word == "back") return K::Back;
    return std::nullopt;
}

// Checks one line; returns the reason it is wrong, or an empty string.
std::string ParseLine(const std::vector<std::string_view>& w, int64_t lastFrame, InputScriptEvent& ev) {
    std::string_view frameWord = w[0];
    auto [end, ec] = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), ev.frame);
    if (ec != std::errc() || end != frameWord.data() + frameWord.size())
        return "the frame '" + std::string(frameWord) + "' is not a whole number";
    if (ev.frame < 0) return "the frame " + std::to_string(ev.frame) + " is negative";
    // An equal frame is allowed, so several events can share one frame and keep their written
    // order.
    if (ev.frame < lastFrame)
        return "frame " + std::to_string(ev.frame) + " comes after frame " + std::to_string(lastFrame);
    if (w.size() < 2) return "an event kind (down, up, move or back) must follow the frame";
    auto kind = ParseKind(w[1]);
    if (!kind) return "unknown event '" + std::string(w[1]) + "' (expected down, up, move or back)";
    ev.kind = *kind;
    if (ev.kind == InputScriptEvent::Kind::Back) {
        if (w.size() != 2) return "'back' takes no position";
        return {};
    }
    if (w.size() != 4) return "'" + std::string(w[1]) + "' needs exactly two numbers X Y";
    if (!ParseNumber(w[2], ev.x)) return "X '" + std::string(w[2]) + "' is not a number";
    if (!ParseNumber(w[3], ev.y)) return "Y '" + std::string(w[3]) + "' is not a number";
    if (ev.x < 0 || ev.x > kReferenceWidth) return "X " + std::string(w[2]) + " is outside 0..1080";
    if (ev.y < 0 || ev.y > kReferenceHeight) return "Y " + std::string(w[3]) + " is outside 0..1920";
    return {};
}

}  // namespace

std::optional<std::vector<InputScriptEvent>> ParseInputScript(std::string_view text, std::string& error) {
    std::vector<InputScriptEvent> events;
    int lineNumber = 0;
    int64_t lastFrame = 0;
    size_t pos = 0;
    // The comparison includes the end so that a last line without a line break is still read. For
    // "a\nb" the second pass finds no break and sets pos to 4, past the size of 3, which ends the
    // loop. Empty text gives one blank line and so an empty list, not an error.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so error messages match the line in
        // the text.
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = SplitWords(line);
        if (words.empty()) continue;
        InputScriptEvent ev{};
        if (std::string why = ParseLine(words, lastFrame, ev); !why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        lastFrame = ev.frame;
        events.push_back(ev);
    }
    error.clear();
    return events;
}

void InputScriptPlayer::QueueFrame(int64_t frame) {
    // Height alone sets the scale for both axes. On a screen 960 high it is 0.5, so 540 1500
    // becomes 270, 750.
    float scale = static_cast<float>(Screen::height()) / kReferenceHeight;
    // Using <= rather than == also queues events of frames that were stepped over, and next_ makes
    // sure each event is queued once.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputScriptEvent& e = events_[next_++];
        Vec2 p{e.x * scale, e.y * scale};
        switch (e.kind) {
            case InputScriptEvent::Kind::Down: Input::QueuePointerDown(p); break;
            case InputScriptEvent::Kind::Up: Input::QueuePointerUp(p); break;
            case InputScriptEvent::Kind::Move: Input::QueuePointerMove(p); break;
            case InputScriptEvent::Kind::Back: Input::QueueBack(); break;
        }
    }
}

}  // namespace engine
