/*
 * Runs the middle of a scene switch: the bar is reset, stray scenes are closed, and the next scene
 * loads with its activation tied to what the bar shows. LoadBehindCover wraps LoadBehindBar and
 * adds the opaque cover, the finish callback and the wait for a full bar. Both fade calls share
 * one tween handle, so a new fade or a direct set replaces the running one.
 */
#include "game/shell/CoveredSceneSwitch.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"

namespace Quorvel {

engine::Routine CoveredSceneSwitch::LoadBehindBar(std::function<void(float)> onProgress) {
    engine::World& world = engine::World::Current();
    loadFailed_ = false;
    if (AnimatedProgressBox* bar = progressBox.get()) {
        bar->currentMax(100);
        bar->currentValue(0);
    }
    co_await engine::WaitEndOfFrame{};

    // Checked before any scene is closed, so a wrong name leaves the loaded scenes as they were.
    if (!world.scenes().IsRegistered(nextSceneName)) {
        engine::Log::Error("[SceneLoader] no scene named \"" + nextSceneName + "\" is built in; the cover gives up");
        loadFailed_ = true;
        co_return;
    }
    CloseStrayScenes();
    auto load = world.scenes().LoadSceneAsync(nextSceneName, engine::LoadSceneMode::Additive);
    if (!load) {
        loadFailed_ = true;
        co_return;
    }
    // Must be set before the loop: the load may not activate its scene until the bar has caught
    // up.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        const float p = load->progress();
        if (onProgress) onProgress(p);
        // One target per frame: aiming at 95 and then at 100 in the same frame would restart the
        // bar's move twice for nothing.
        float target = p >= 0.9f ? 95.0f : p * 100.0f;
        // This tests the value on show, not the target. A load that reaches 0.9 at once still
        // waits while the bar runs up to 95; at progress 0.5 the target is 50. With no bar
        // BarShown gives 100, so activation is allowed on the first pass.
        if (BarShown() >= 95) {
            load->allowSceneActivation = true;
            target = 100;
        }
        if (AnimatedProgressBox* bar = progressBox.get()) bar->value(target);
        co_await engine::WaitFrame{};
    }
}

engine::Routine CoveredSceneSwitch::LoadBehindCover(std::function<void()> finish) {
    co_await LoadBehindBar(nullptr);
    if (loadFailed()) {
        // finish runs on this path too, with the cover's alpha left alone, so the callback has to
        // look at loadFailed() before it relies on the new scene.
        finish();
        co_return;
    }
    SetCoverAlpha(1);
    finish();
    while (!BarShowsFull()) co_await engine::WaitEndOfFrame{};
}

void CoveredSceneSwitch::CloseStrayScenes() {
    engine::SceneManager& scenes = engine::World::Current().scenes();
    // Collected first and unloaded afterwards, because unloading while walking by index would
    // shift the scenes still to be visited.
    std::vector<engine::Scene*> strays;
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (engine::Scene* s = scenes.GetSceneAt(i); s->name() != currentSceneName) strays.push_back(s);
    for (engine::Scene* s : strays) {
        // Copied before the unload, since the log line needs the name after the scene may be gone.
        const std::string name = s->name();
        if (scenes.UnloadScene(s)) engine::Log::Info("[SceneLoader] closed the stray scene \"" + name + "\"");
    }
}

float CoveredSceneSwitch::BarShown() const {
    const AnimatedProgressBox* bar = progressBox.get();
    return bar ? bar->currentValue() : 100.0f;
}

void CoveredSceneSwitch::SetCoverAlpha(float alpha) {
    // A fade left running would overwrite the alpha set here on its next step.
    fade_.Kill();
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
}

void CoveredSceneSwitch::FadeCover(float alpha, float duration, std::function<void()> done) {
    fade_.Kill();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    if (!group) {
        // No cover to fade: the switch still has to end.
        if (done) done();
        return;
    }
    fade_ = engine::tween::DoFade(
                engine::Ref<engine::Object>(group.get()), [group] { return group ? group->alpha : 0.0f; },
                [group](float a) {
                    if (group) group->alpha = a;
                },
                alpha, duration)
                .SetEase(engine::Ease::Linear)
                .SetDelay(kFadeDelay)
                .OnComplete(std::move(done));
}

}  // namespace Quorvel
