/*
 * Remembers the last requested visibility and passes changes on to the animator.
 */
#include "game/home/ArenaPart.h"

namespace Quorvel {

void ArenaPart::Show(bool show) {
    if (show == _show) return;
    _show = show;
    if (engine::Animator* a = animator.get()) a->SetBool("Show", show);
}

}  // namespace Quorvel
