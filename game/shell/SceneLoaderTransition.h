#pragma once
// Base of the covers a plain scene switch waits for. A cover marked NeedToBeDoneBeforeLoad holds
// the next scene's activation until it finishes; the others are waited for once the next scene has
// loaded. The switch destroys each cover as soon as it reports finished.
#include "engine/core/Component.h"

namespace Quorvel {

class SceneLoaderTransition : public engine::Component {
public:
    bool NeedToBeDoneBeforeLoad = false;
    bool IsFinished = false;

    void Finish() { IsFinished = true; }
};

}  // namespace Quorvel
