/*
 * Builds the widget trees of four home dialogs in code and registers each builder under its
 * window's name. A builder creates the dialog frame around a content component, adds the children
 * and stores them in the content's public references, through which the content reaches them
 * later. Labels whose text depends on the data are created empty. Register and Registry cover the
 * same four names.
 */
#include "game/home/ChestDialogTemplates.h"

#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "game/home/ChallengeWindow.h"
#include "game/home/ChestOpenWindow.h"
#include "game/home/ChestSoundPlayer.h"
#include "game/home/LevelChestWindow.h"
#include "game/home/StarChestWindow.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/DialogBuilding.h"
#include "game/shell/GameButton.h"
#include "game/shell/ShellTemplates.h"
#include "game/shell/TitledWindow.h"

namespace Quorvel {

using engine::GameObject;
using engine::Vec2;

namespace {

using DialogBuilding::Dialog;

// Works for any content type that has a CloseWindow method; the button's handler receives that
// content and calls it.
template <class Body>
void CloseButton(Body& body, const char* name, const char* text, Vec2 pos) {
    DialogBuilding::ActionButton(body, body.gameObject(), name, pos, {380, 160}, "button_green", text,
                                 [](Body& b) { b.CloseWindow(); });
}

void BuildChestOpenWindow(GameObject& root) {
    auto& body = Dialog<ChestOpenWindow>(root, {900, 900}, "Chest");
    GameObject& chest = SceneUi::Child(body.gameObject(), "Chest", {260, 220}, {0, 200});
    SceneUi::AddImage(chest, "box").preserveAspect = true;
    chest.AddComponent<ChestSoundPlayer>();
    // The animator sits on the same object as the sound player and runs the controller that the
    // player supplies, whose event names are the ones its OnAnimationEvent understands.
    body.ChestAnimator = &chest.AddComponent<engine::Animator>(ChestSoundPlayer::ChestController());
    for (size_t i = 0; i < 3; ++i) {
        // Spreads the three places around the centre: i = 0, 1, 2 gives x = -260, 0, 260. The cast
        // comes before the subtraction because i is unsigned and 0 - 1 would wrap to a huge
        // number.
        const float x = (static_cast<float>(i) - 1) * 260;
        // The index is the slot number used by ChestOpenWindow::Place, so place 0 is for the coins
        // and 1 and 2 are for the drawn items.
        body.ItemsContainers[i] = &SceneUi::Child(body.gameObject(), "Item" + std::to_string(i), {170, 170}, {x, -40});
        body.ItemCountsText[i] = &SceneUi::AddLabel(body.gameObject(), "Count" + std::to_string(i), "", 52, {220, 70},
                                                    {x, -160}, true);
    }
    // The button only closes the dialog. The grant comes from the content's own delayed call, so a
    // press before that call gives nothing.
    CloseButton(body, "RecieveButton", "Collect", {0, -300});
}

void BuildLevelChestWindow(GameObject& root) {
    auto& body = Dialog<LevelChestWindow>(root, {860, 700}, "Level Chest");
    SceneUi::AddImage(SceneUi::Child(body.gameObject(), "Chest", {240, 200}, {0, 120}), "box").preserveAspect = true;
    body.DescText = &SceneUi::AddLabel(body.gameObject(), "Desc", "", 50, {760, 90}, {0, -60});
    CloseButton(body, "OkButton", "OK", {0, -220});
}

void BuildStarChestWindow(GameObject& root) {
    auto& body = Dialog<StarChestWindow>(root, {860, 700}, "Star Chest");
    SceneUi::AddImage(SceneUi::Child(body.gameObject(), "Star", {200, 200}, {0, 130}), "star").preserveAspect = true;
    AnimatedProgressBox& bar = SceneUi::AddProgressBar(body.gameObject(), "Progress", {600, 70}, {0, -40});
    // Together the two flags make the bar read as whole numbers instead of a percentage.
    bar.showAsPercent = false;
    bar.showInteger = true;
    body.ProgressBox = &bar;
    CloseButton(body, "OkButton", "OK", {0, -220});
}

void BuildChallengeWindow(GameObject& root) {
    auto& body = Dialog<ChallengeWindow>(root, {900, 1000}, "Challenge");
    GameObject& self = body.gameObject();
    // Each picture starts with the "box" sprite until Show assigns the real one. It takes no
    // raycasts, so it cannot catch presses meant for something else.
    auto icon = [&](const char* name, Vec2 size, Vec2 pos) {
        engine::Image& image = SceneUi::AddImage(SceneUi::Child(self, name, size, pos), "box");
        image.preserveAspect = true;
        image.raycastTarget = false;
        return &image;
    };
    body.BigRequiredIcon = icon("BigRequiredIcon", {220, 220}, {0, 250});
    body.DescText = &SceneUi::AddLabel(self, "Desc", "", 44, {800, 130}, {0, 70});
    body.TimeText = &SceneUi::AddLabel(self, "Time", "", 50, {600, 70}, {0, -40}, true);
    // A container of its own lets Show hide the bar with one call once the challenge is complete.
    GameObject& progress = SceneUi::Child(self, "ProgressContainer", {800, 120}, {0, -150});
    body.ProgressContainer = &progress;
    // Placed beside the bar but parented to the content, not to ProgressContainer, so it stays
    // visible when that container is hidden.
    body.RequiredIcon = icon("RequiredIcon", {90, 90}, {-340, -150});
    AnimatedProgressBox& bar = SceneUi::AddProgressBar(progress, "Progress", {560, 70}, {0, 0});
    bar.showAsPercent = false;
    bar.showInteger = true;
    body.ProgressBox = &bar;
    body.PrizeIcon = icon("PrizeIcon", {90, 90}, {-80, -270});
    body.PrizeValue = &SceneUi::AddLabel(self, "PrizeValue", "", 52, {240, 80}, {80, -270}, true);
    // Show activates this container only for a complete challenge, and the button inside follows
    // it.
    GameObject& receive = SceneUi::Child(self, "RecieveButtonContainer", {400, 170}, {0, -390});
    body.RecieveButtonContainer = &receive;
    GameButton& collect = ShellTemplates::BuildButton(receive, "RecieveButton", {0, 0}, {380, 160}, "button_green", "Collect");
    // The handler keeps a Ref instead of a plain pointer, so a click that arrives after the
    // content is gone finds null and does nothing.
    collect.onClick.Connect(&body, [self = engine::Ref<ChallengeWindow>(&body)] {
        if (ChallengeWindow* b = self.get()) b->GetReward();
    });
    // These must be in place before Show runs, because it picks from them by goal and prize type.
    // The prize pictures use the same sprite names as ChestOpenWindow::SpriteOf, so a reward looks
    // alike in both dialogs.
    body.MissleIcon = engine::SpriteAtlas::Get("rocket_h");
    body.BombIcon = engine::SpriteAtlas::Get("bomb");
    body.DiscoBallIcon = engine::SpriteAtlas::Get("disco_red");
    body.ThreeStarIcon = engine::SpriteAtlas::Get("star");
    body.VictoryIcon = engine::SpriteAtlas::Get("crown");
    body.CoinIcon = engine::SpriteAtlas::Get("coin");
    body.HammerIcon = engine::SpriteAtlas::Get("hammer");
    body.AnvilIcon = engine::SpriteAtlas::Get("anvil");
    body.BoxingGloveIcon = engine::SpriteAtlas::Get("glove");
    body.DiceIcon = engine::SpriteAtlas::Get("dice");
}

}  // namespace

void ChestDialogTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(ChestOpenWindow::kName, BuildChestOpenWindow);
    templates.Register(LevelChestWindow::kName, BuildLevelChestWindow);
    templates.Register(StarChestWindow::kName, BuildStarChestWindow);
    templates.Register(ChallengeWindow::kName, BuildChallengeWindow);
}

// Both values of an entry are the same kName constant that Register uses as its key, so a renamed
// window stays consistent in all three places.
std::vector<WindowManager::WindowHash> ChestDialogTemplates::Registry() {
    return {{ChestOpenWindow::kName, ChestOpenWindow::kName},
            {LevelChestWindow::kName, LevelChestWindow::kName},
            {StarChestWindow::kName, StarChestWindow::kName},
            {ChallengeWindow::kName, ChallengeWindow::kName}};
}

}  // namespace Quorvel
