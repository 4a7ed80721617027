#pragma once
// The shell on a dialog's root. A dialog is opened by WindowManager::CreateWindow; it grows from
// a tenth of its size when shown. Closing is asynchronous: the dialog leaves the manager's stack
// at once, shrinks and fades over closeDelay, and only then runs its body's WindowClosed hook and
// is destroyed.
//
// A close is refused while the dialog is not closeable, in the frame of its first frame (so the
// tap that opened it cannot close it), and once a close has begun: a second tap on a close button
// during the close effect must not run the body's hook again. The closing dialog stops taking
// input.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel {

class WindowContent;
class WindowManager;

class Window : public engine::Component {
public:
    // Template settings.
    engine::AnimationCurve ShowAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve HideAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float closeDelay = 0;                      // seconds of the close effect
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the dialog's alpha; one is added when unset
    engine::Ref<engine::GameObject> CloseButton;   // shown exactly while Closeable

    engine::Ref<WindowContent> Content;  // found when the dialog wakes
    std::string windowName;              // the registry name it was opened under

    engine::Event<> onClosed;   // after the dialog was destroyed
    engine::Event<> onClosing;  // when the close began
    int64_t createdFrameIndex = 0;

    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHiddenScale = 0.1f;

    // Starts the show effect (the manager calls it).
    void Show();
    void Close() { (void)TryClose(); }
    // True when the close has begun, false when refused.
    bool TryClose();
    bool Closeable() const { return _closeable; }
    void Closeable(bool closeable);
    bool isClosing() const { return closing_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class WindowManager;
    void InternalClose();
    WindowManager* Manager() const;

    bool _closeable = true;
    bool closing_ = false;
    engine::Ref<WindowManager> manager_;  // the manager that opened it
    engine::TweenHandle showTween_;
};

}  // namespace Quorvel
