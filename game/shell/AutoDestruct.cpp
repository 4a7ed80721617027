/*
 * Starts a waiting routine at each enable, which reads OnlyDeactivate only once the wait is over.
 */
#include "game/shell/AutoDestruct.h"

namespace Quorvel {

void AutoDestruct::OnEnable() { StartRoutine(DestroyObj()); }

engine::Routine AutoDestruct::DestroyObj() {
    co_await engine::WaitSeconds{duration};
    if (OnlyDeactivate) gameObject().SetActive(false);
    else gameObject().Destroy();
}

}  // namespace Quorvel
