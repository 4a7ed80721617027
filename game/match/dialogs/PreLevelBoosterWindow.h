#pragma once
// What the start-level and try-again dialogs share: three tiles for the pre-level boosters (rocket,
// bomb, disco ball) that show the wallet's stock and toggle a selection, and the taking of the
// selected boosters when the level starts. A tile without stock cannot be selected: its tap
// offers the booster for sale instead.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/ItemType.h"
#include "game/shell/ResourceType.h"
#include "game/shell/WindowContent.h"

namespace Quorvel {

class PreLevelBoosterWindow : public WindowContent {
public:
    engine::Ref<engine::Label> MissleCountLabel, BombCountLabel, DiscoBallCountLabel;
    engine::Ref<engine::GameObject> MissleCheckMark, BombCheckMark, DiscoBallCheckMark;
    engine::Ref<engine::Image> MissleBG, BombBG, DiscoBallBG;
    engine::Ref<engine::Image> MissleCountBG, BombCountBG, DiscoBallCountBG;
    // Count badge with and without stock; tile not selected, selected, without stock.
    const engine::Sprite* CountActiveBG = nullptr;
    const engine::Sprite* CountDeactiveBG = nullptr;
    const engine::Sprite* ItemNormalBG = nullptr;
    const engine::Sprite* ItemSelectedBG = nullptr;
    const engine::Sprite* ItemDeactiveBG = nullptr;
    bool MissleSelected = false;
    bool BombSelected = false;
    bool DiscoBallSelected = false;
    bool shouldLoadMatch = false;
    engine::Ref<engine::Label> TitleLabel;  // the frame's title

    void OnMissleClicked() { OnBoosterClicked(ResourceType::Missle, MissleSelected); }
    void OnBombClicked() { OnBoosterClicked(ResourceType::Bomb, BombSelected); }
    void OnDiscoBallClicked() { OnBoosterClicked(ResourceType::DiscoBall, DiscoBallSelected); }

    // Redraws the counts, tiles, check marks and title from the wallet. A selection whose stock
    // is gone (spent elsewhere while the dialog was open) is dropped.
    virtual void Refresh();

    // A rocket of either direction, as the start and the purchases drop it.
    static ItemType RandomRocket();

    void Start() override;

protected:
    virtual std::string Title(int currentLevel) const = 0;
    // Takes one of each selected booster from the wallet and lists the pieces, rocket first; a
    // booster the wallet could not give is not listed.
    std::vector<ItemType> TakeSelectedBoosters();
    // Whether the dialog still takes actions: not once its close has begun.
    bool Acting() const;

private:
    void OnBoosterClicked(ResourceType type, bool& selected);
    void RefreshTile(ResourceType type, bool& selected, engine::Label* count, engine::Image* badge,
                     engine::Image* tile, engine::GameObject* check);
};

}  // namespace Quorvel
