#include "game/home/ChestOpenWindow.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/home/GameManager.h"
#include "game/shell/EarnEffect.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/Window.h"

namespace Quorvel {

namespace {
// The home's coin fly-in; without the home controller or its effect only the effect is skipped.
EarnEffect* CoinEffect() {
    GameManager* home = GameManager::Instance();
    return home ? home->CoinEarnEffect.get() : nullptr;
}
}  // namespace

using engine::Log;

const std::vector<ResourceType>& ChestOpenWindow::ItemPool() {
    static const std::vector<ResourceType> pool = {ResourceType::Missle, ResourceType::Bomb,
                                                   ResourceType::DiscoBall, ResourceType::Hammer,
                                                   ResourceType::BoxingGlove, ResourceType::Anvil,
                                                   ResourceType::Dice};
    return pool;
}

const char* ChestOpenWindow::SpriteOf(ResourceType type) {
    switch (type) {
        case ResourceType::Coin: return "coin";
        case ResourceType::Missle: return "rocket_h";
        case ResourceType::Bomb: return "bomb";
        case ResourceType::DiscoBall: return "disco_red";
        case ResourceType::Hammer: return "hammer";
        case ResourceType::BoxingGlove: return "glove";
        case ResourceType::Anvil: return "anvil";
        case ResourceType::Dice: return "dice";
        default: return "box";
    }
}

void ChestOpenWindow::Awake() {
    ++liveCount_;
    counted_ = true;
}

void ChestOpenWindow::OnDestroy() {
    if (counted_) --liveCount_;
    counted_ = false;
}

void ChestOpenWindow::Place(size_t slot, ResourceType type, int32_t amount) {
    items.emplace_back(type, amount);
    if (engine::GameObject* container = ItemsContainers[slot].get()) {
        engine::GameObject& picture = engine::CreateUiObject(*container, "Reward");
        auto* rt = picture.GetComponent<engine::RectTransform>();
        rt->SetInsets(0, 0, 0, 0);
        auto& image = picture.AddComponent<engine::Image>();
        image.sprite = engine::SpriteAtlas::Get(SpriteOf(type));
        image.preserveAspect = true;
        image.raycastTarget = false;
    }
    if (engine::Label* label = ItemCountsText[slot].get()) label->text = "+" + std::to_string(amount);
}

void ChestOpenWindow::Draw() {
    const int packs = engine::Random::Range(Game_Config::Chest_Coin_Min_Pack_Count, Game_Config::Chest_Coin_Max_Pack_Count);
    Place(0, ResourceType::Coin, Game_Config::Chest_Coin_Start_Count + packs * 25);
    // Drawn without putting back, so the two items always differ.
    std::vector<ResourceType> pool = ItemPool();
    for (size_t slot = 1; slot <= 2; ++slot) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        Place(slot, pool[static_cast<size_t>(at)], 1);
        pool.erase(pool.begin() + at);
    }
}

void ChestOpenWindow::Start() {
    Draw();
    // The grant is the dialog's own delayed call: it ends with the dialog.
    Invoke("GiveItems", kGrantDelaySeconds, [this] { GiveItems(); });
    if (engine::Animator* animator = ChestAnimator.get())
        animator->Play(ChestType == ChestTypeEnum::LevelsChest ? "ChestDrop_Levels" : "ChestDrop_Stars");
}

void ChestOpenWindow::GiveItems() {
    if (granted_) return;
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) {
        // Nothing granted and the chest not marked: it stays waiting for the next try.
        Log::Error("ChestOpenWindow: no wallet to grant the chest into");
        return;
    }
    // The rewards and the opener's mark (chest index, stars taken) reach the disk as one change:
    // a kill in between must neither lose the rewards nor leave the chest to be opened again.
    PlayerPrefsHelper::Batch batch;
    for (const auto& [type, amount] : items) {
        OnResourceIncreased.Raise(type, amount);
        if (type == ResourceType::Coin)
            if (EarnEffect* effect = CoinEffect()) effect->LockValue();
        wallet->IncResourceValue(type, amount);
    }
    granted_ = true;
    OnShownCompletely.Raise();
}

void ChestOpenWindow::CloseWindow() {
    if (Window* shell = window.get()) shell->Close();
}

void ChestOpenWindow::WindowClosed() {
    // Coins fly only when they were granted; a chest closed early shows no gain it did not give.
    if (!granted_) return;
    for (const auto& [type, amount] : items)
        if (type == ResourceType::Coin)
            if (EarnEffect* effect = CoinEffect()) effect->Earn(amount, 0);
}

}  // namespace Quorvel
