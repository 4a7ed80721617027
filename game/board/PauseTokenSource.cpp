/*
 * Opens and closes the gate that pause tokens wait on; a token with no source behind it counts as
 * not paused.
 */
#include "game/board/PauseTokenSource.h"

namespace Quorvel {

std::shared_ptr<PauseTokenSource> PauseTokenSource::Create(bool paused) {
    std::shared_ptr<PauseTokenSource> source(new PauseTokenSource());
    source->SetIsPaused(paused);
    return source;
}

void PauseTokenSource::SetIsPaused(bool paused) {
    if (paused) gate_.Close();
    else if (!gate_.isOpen()) gate_.Open();
}

bool PauseToken::IsPaused() const { return source_ && source_->IsPaused(); }

}  // namespace Quorvel
