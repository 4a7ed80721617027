#pragma once
// A colour block (types 2-7). A tap collects the group of same-colour blocks touching it up,
// down, left and right: a lone block only shakes, a group of two or more blasts, and a large
// group merges into a rocket, a bomb or a disco ball at the tapped cell. Each processing pass the
// block shows a hint of what its group would make.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "game/board/Item.h"

namespace Quorvel {

class ItemRendererOrderManager;

class Item_SimpleBlock : public Item {
public:
    engine::Ref<engine::SpriteRenderer> iconRenderer;
    int64_t updatedFrame = 0;
    std::string normalExplodePrefab;
    std::string simpleExplodePrefab;
    bool SimpleExplode = false;
    bool UseSimpleExplode = false;
    bool RefreshIcon = true;  // false while merging: the icon is frozen
    engine::Ref<engine::SpriteRenderer> GlowRenderer;
    engine::Ref<ItemRendererOrderManager> GlowRendererOrderManager;
    engine::TweenHandle glowTween;

    void Init() override;
    void OnUpdate() override;
    void OnMoveStarted() override;
    bool OnClick() override;
    void OnExplode() override;

    // The block's group, in joining order, the block first.
    std::vector<Item*> GetSameColorAround();

    void ChangeToNormalIcon();
    void ChangeToMissleIcon();
    void ChangeToBombIcon();
    void ChangeToDiscoBallIcon();
    bool ShowGlow() const { return showGlow_; }
    void SetShowGlow(bool on);

protected:
    void PrepareForMerge() override;

private:
    struct Icons {
        std::string normalName, rocketName, bombName, discoName;
        const engine::Sprite* normal = nullptr;
        const engine::Sprite* rocket = nullptr;
        const engine::Sprite* bomb = nullptr;
        const engine::Sprite* disco = nullptr;
        engine::Color tint;
    };
    const Icons& icons();
    void ChangeToHintIcon(const engine::Sprite* sprite);
    bool showGlow_ = false;
};

}  // namespace Quorvel
