#pragma once
// Toasts: short messages in a dark box near the top of the screen, over everything else, that
// fade in, drift 24 units down and fade out, 1.55 s in all. Toasts do not queue: two at once
// share the place, the newer drawn over the older. The manager also toasts every rise of the coin
// amount as "coin +" and the gain.
//
// A single persistent object that lives for the whole run; a second one removes itself as it
// wakes. Toast text is plain text: nothing in it is read as markup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/shell/ResourceType.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class FloatingTextManager : public SingletonBehavior<FloatingTextManager> {
public:
    static constexpr const char* kObjectName = "FloatingTextManager";
    static constexpr int kSortingOrder = 32767;
    static constexpr float kFadeInSeconds = 0.15f;
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kDrift = 24;

    int fontSize = 40;
    float duration = 1.4f;       // the drift; the fade-out ends with it
    float maxWidthRatio = 0.8f;  // widest toast, as a fraction of the canvas width
    float sidePadding = 24;
    float topOffset = 120;       // the toast's top edge below the top of the screen
    engine::Ref<engine::Canvas> canvas;
    int lastCoinValue = 0;

    // Makes the manager object when none exists (run before the first scene loads).
    static void Bootstrap();
    // Shows one toast; nothing for an empty text. Makes the manager first when there is none.
    static void Show(const std::string& message);

    // One toast; returns its root object.
    engine::GameObject* CreateMessage(const std::string& message);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SubscribeWhenWalletExists();
    void OnResourceChanged(ResourceType type, int32_t value);
};

}  // namespace Quorvel
