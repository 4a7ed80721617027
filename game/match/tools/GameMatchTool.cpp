/*
 * Gives the match's tools their shared life cycle and hit test. Stock counts go onto the buttons
 * at the start, animation events mark the tool as shown and later destroy it, and a screen point
 * is resolved to the board piece under it.
 */
#include "game/match/tools/GameMatchTool.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Physics2D.h"
#include "game/board/Item.h"
#include "game/match/GameMatch.h"
#include "game/match/tools/MatchToolButton.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

void GameMatchTool::Start() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    // A tool carries only some of the four buttons, so an absent one is skipped.
    auto show = [wallet](const engine::Ref<MatchToolButton>& button, ResourceType resource) {
        if (MatchToolButton* b = button.get()) b->Count(wallet->GetResourceValue(resource));
    };
    show(HammerButton, ResourceType::Hammer);
    show(BoxingGloveButton, ResourceType::BoxingGlove);
    show(AnvilButton, ResourceType::Anvil);
    show(DiceButton, ResourceType::Dice);
}

void GameMatchTool::Close() {
    if (!isShown) {
        gameObject().Destroy();
        return;
    }
    if (engine::Animator* a = animator.get()) a->SetBool("Show", false);
}

void GameMatchTool::ToolDone() {
    if (GameMatch* match = gameMatch.get()) match->DeactiveCurrentTool(true);
}

void GameMatchTool::OnShown() { isShown = true; }

void GameMatchTool::DestroySelf() { gameObject().Destroy(); }

bool GameMatchTool::OnAnimationEvent(const std::string& name) {
    if (name == "OnShown") OnShown();
    else if (name == "DestroySelf") DestroySelf();
    else return false;
    return true;
}

Item* GameMatchTool::ItemUnderPointer(engine::Vec3 p) {
    // The far edges are exclusive: on a screen 1080 pixels wide, x = 1079 is inside and 1080 is
    // not.
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(engine::Screen::width()) ||
        p.y >= static_cast<float>(engine::Screen::height()))
        return nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vec3 world = camera->ScreenToWorldPoint({p.x, p.y});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    // A collider on an object without an Item also gives null, so callers need one check.
    return hit ? hit->gameObject().GetComponent<Item>() : nullptr;
}

}  // namespace Quorvel
