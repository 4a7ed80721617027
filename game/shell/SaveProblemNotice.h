#pragma once
// Tells the player, in the error box, that their saved progress could not be read (a copy was
// kept) or that nothing can be saved. The program reports what it found when it opened the data
// folder, and the save store reports an entry it could not decode. The notice object is placed
// in the first scene, keeps itself across switches, shows the box in the first scene that has a
// dialog manager, and then removes itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace Quorvel {

class SaveProblemNotice : public engine::Component {
public:
    enum class Problem { None, Unreadable, NotSaving };
    static constexpr const char* kTitle = "Saved progress";
    static constexpr const char* kOk = "OK";

    // The more serious problem wins: not saving at all outweighs a start afresh.
    // keptCopy is the file name of the copy of unreadable data, when it is a file of its own.
    static void Report(Problem problem, const std::string& keptCopy = "");
    static Problem Pending();
    static std::string PendingMessage();
    // Forgets a reported problem, as at process start.
    static void Reset();

    static std::string MessageFor(Problem problem, const std::string& keptCopy);

    void Awake() override;
    void Start() override;

private:
    engine::Routine ShowWhenDialogsAreUp();
};

}  // namespace Quorvel
