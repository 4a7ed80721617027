/*
 * Keeps the gravest problem reported so far in one process-wide record, which a component in the
 * scene later turns into an error box. Report may run before any notice object exists, because the
 * record is static. The component's routine waits for a window manager, reads the record, shows
 * the message, clears the record and destroys its object.
 */
#include "game/shell/SaveProblemNotice.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/WindowManager.h"

namespace Quorvel {

namespace {

struct NoticeState {
    SaveProblemNotice::Problem problem = SaveProblemNotice::Problem::None;
    std::string keptCopy;
};

// A function-local static is built on first use, so a report made early in startup finds it ready.
NoticeState& State() {
    static NoticeState state;
    return state;
}

}  // namespace

void SaveProblemNotice::Report(Problem problem, const std::string& keptCopy) {
    NoticeState& st = State();
    // The order of the enumerators is the order of seriousness, so moving them changes which
    // problem wins.
    if (static_cast<int>(problem) < static_cast<int>(st.problem)) return;
    // Repeating the same problem without a file name keeps the name already known. A graver
    // problem replaces it, even with an empty one, so the name of an unreadable copy does not
    // cling to NotSaving.
    if (problem != st.problem || !keptCopy.empty()) st.keptCopy = keptCopy;
    st.problem = problem;
}

SaveProblemNotice::Problem SaveProblemNotice::Pending() { return State().problem; }

std::string SaveProblemNotice::PendingMessage() { return MessageFor(State().problem, State().keptCopy); }

void SaveProblemNotice::Reset() { State() = NoticeState{}; }

std::string SaveProblemNotice::MessageFor(Problem problem, const std::string& keptCopy) {
    switch (problem) {
        case Problem::None: return "";
        case Problem::Unreadable:
            return "Your saved progress could not be read, so the game starts afresh. A copy of it was kept" +
                   (keptCopy.empty() ? std::string(" in the game's data folder.") : " as " + keptCopy + ".");
        case Problem::NotSaving:
            return "The game's data folder cannot be written, so your progress will not be saved. You can play, "
                   "but nothing is kept when the game ends.";
    }
    return "";
}

void SaveProblemNotice::Awake() { world().scenes().DontDestroyOnLoad(gameObject()); }

void SaveProblemNotice::Start() { StartRoutine(ShowWhenDialogsAreUp()); }

engine::Routine SaveProblemNotice::ShowWhenDialogsAreUp() {
    // A problem can still be reported while the first scenes wake (the save store loads then).
    co_await engine::WaitUntil{[] { return WindowManager::Instance() != nullptr; }};
    const Problem problem = Pending();
    if (problem != Problem::None) {
        const std::string message = PendingMessage();
        engine::Log::Warning("SaveProblemNotice: " + message);
        // Whether or not the box opens, the record is reset below, so the problem is not announced
        // again; the log already holds the message.
        if (!WindowManager::Instance()->ShowErrorBox(message, kTitle, kOk, nullptr, nullptr))
            engine::Log::Error("SaveProblemNotice: the error box could not be opened");
        Reset();
    }
    gameObject().Destroy();
}

}  // namespace Quorvel
