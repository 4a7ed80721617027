#include "engine/tween/TweenManager.h"

namespace engine {

void TweenManager::Step() { (void)time_; }

}  // namespace engine
