/*
 * Maps three animation event names to their calls; the result is false for a name it doesn't
 * handle.
 */
#include "game/shell/FunctionCallAnimationInterface.h"

namespace Quorvel {

bool FunctionCallAnimationInterface::OnAnimationEvent(const std::string& name) {
    if (name == "Call_1") Call_1();
    else if (name == "Call_2") Call_2();
    else if (name == "Call_3") Call_3();
    else return false;
    return true;
}

}  // namespace Quorvel
