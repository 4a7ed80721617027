#pragma once
// Small builders the scene builders share: canvases, images, labels, buttons, the progress bar
// and the switching cover. Sizes and positions are canvas units (1080 x 1920, origin at the
// centre of the parent, y up).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/AnimatedNumberBox.h"
#include "game/shell/AnimatedProgressBox.h"
#include "game/shell/CoveredSceneSwitch.h"
#include "game/shell/ResourceValueDisplayer.h"
#include "game/shell/WindowManager.h"

namespace engine {
class Scene;
}
namespace Quorvel {
class GameSceneLoader;
}

namespace Quorvel::SceneUi {

inline constexpr engine::Color kBackdrop = engine::Color::RGBA8(30, 38, 74);
inline constexpr engine::Color kCoverColor = engine::Color::RGBA8(22, 26, 52);
inline constexpr engine::Color kBarFill = engine::Color::RGBA8(96, 204, 72);
inline constexpr engine::Color kText = engine::Color::RGBA8(245, 246, 252);
// Covers draw above everything a scene shows.
inline constexpr int kCoverSortingOrder = 1000;
inline constexpr int kDialogSortingOrder = 100;  // over the screens, under the cover

// A screen-space canvas on go.
engine::Canvas& MakeCanvas(engine::GameObject& go, int sortingOrder);
// A child stretched over the whole parent.
engine::GameObject& FullScreenChild(engine::GameObject& parent, std::string name);
// A child of a fixed size at pos from the parent's centre.
engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos);

engine::Image& AddImage(engine::GameObject& go, const char* spriteName, engine::Color color = {});
engine::Label& AddLabel(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                        engine::Vec2 size, engine::Vec2 pos, bool bold = false);
// A button drawn with spriteName and a centred caption.
engine::Button& AddButton(engine::GameObject& parent, std::string name, const std::string& caption,
                          const char* spriteName, engine::Vec2 size, engine::Vec2 pos);
// A horizontal bar with a percentage on it, 0 of 100.
AnimatedProgressBox& AddProgressBar(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos);
// An icon and a counter to its right.
AnimatedNumberBox& AddCounter(engine::GameObject& parent, std::string name, const char* iconSprite, engine::Vec2 pos);
// What the home and match scenes share: the camera, the event system, the dialog layer and the
// covered switcher (its cover hidden until a switch starts). The dialog registry holds
// "ErrorWindow" and the scene's own `dialogs`. Returns the switcher.
GameSceneLoader& BuildPlayScene(engine::Scene& scene, const char* sceneName,
                                std::vector<WindowManager::WindowHash> dialogs = {});
// A full-screen canvas root with the backdrop behind it.
engine::GameObject& BuildScreen(engine::Scene& scene, const char* name);
// Makes a counter of AddCounter a target of the reward fly effect (its icon and its number).
ResourceValueDisplayer* AddValueDisplayer(AnimatedNumberBox& counter);

// The cover of a covered switch, as a child of the switcher's object (so it travels with it into
// the persistent holder): a canvas above everything, a group for the fades, the game's title, a
// caption and the bar. Fills sw's canvas, canvasGroup and progressBox. The cover blocks presses,
// so nothing under it is pressed twice while the switch runs.
engine::GameObject& BuildCover(engine::GameObject& owner, CoveredSceneSwitch& sw, const std::string& caption);

}  // namespace Quorvel::SceneUi
