/*
 * Decides what a tap on a colour block does and keeps its icon in step with that. Both the tap and
 * the per-pass update gather the same-colour group and compare its size with the board's
 * configured ranges: the tap merges or blasts the group, the update only picks an icon. A group
 * with a locked member is left alone by both. Icon sprites come from a cache shared by all blocks,
 * and merging freezes the icon and fades in the glow until the next Init.
 */
#include "game/board/pieces/Item_SimpleBlock.h"

#include "engine/core/World.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/ItemRendererOrderManager.h"

namespace Quorvel {

namespace tween = engine::tween;

void Item_SimpleBlock::Init() {
    Item::Init();
    // Takes back what an earlier explosion or merge changed: OnExplode may have swapped the
    // prefab, and PrepareForMerge stops the icon refresh and turns the glow on.
    explodePrefab = normalExplodePrefab;
    RefreshIcon = true;
    UseSimpleExplode = SimpleExplode;
    ChangeToNormalIcon();
    SetShowGlow(false);
}

std::vector<Item*> Item_SimpleBlock::GetSameColorAround() {
    std::vector<Item*> group;
    GetSameTypeCountAroundRecursive(this, group);
    return group;
}

// The result tells whether the tap did something: true for a merge or a blast, false for a locked
// or lone block. The size ranges include both ends and are tried from rocket to disco ball, so the
// first that fits wins. Sizes of two or more outside every range blast.
bool Item_SimpleBlock::OnClick() {
    if (isLocked() || IsGone()) return false;
    ItemGrid* g = board();
    if (!g) return false;
    const std::vector<Item*> group = GetSameColorAround();
    for (const Item* m : group)
        if (m->isLocked()) return false;

    const GameConfig& cfg = g->gameConfig;
    const int n = static_cast<int>(group.size());
    if (n >= cfg.rocketCreationChainMinCount && n <= cfg.rocketCreationChainMaxCount) {
        const int r = BoardRandom::Range(0, 1000);
        MergeItemsInto(r >= 501 ? ItemType::HorizontalRocket : ItemType::VerticalRocket, group);
        return true;
    }
    if (n >= cfg.bombCreationChainMinCount && n <= cfg.bombCreationChainMaxCount) {
        MergeItemsInto(ItemType::Bomb, group);
        return true;
    }
    if (n >= cfg.discoBallCreationChainMinCount && n <= cfg.discoBallCreationChainMaxCount) {
        // Block types 2-7 become disco ball types 11-16 in the same colour order, so type 4 gives
        // 4 + 9 = 13.
        MergeItemsInto(ToItemType(ToInt(itemType) + 9), group);
        return true;
    }
    if (n >= 2) {
        BoardSound::Play("item_cube_" + std::to_string(BoardRandom::Range(1, 6)));
        // The type is read before the loop because the tapped block is the first member to
        // explode. The members are held as references and checked again each time, since one
        // explosion may take away a piece further down the list.
        const ItemType by = itemType;
        std::vector<engine::Ref<Item>> members(group.begin(), group.end());
        for (const auto& ref : members) {
            Item* m = ref.get();
            if (!m || m->IsGone()) continue;
            g->OnItemCollected(m, by);
            m->Explode();
        }
        return true;
    }

    // A lone block: a short wobble and squash, and no move.
    engine::GameObject* c = contentContainer.get();
    if (c) {
        tween::Complete(engine::Ref<engine::Object>(c));
        StartShakeWithSpeed(0.3f);
        engine::Ref<Item> self(this);
        Invoke("StopShake", 0.3, [self] {
            if (Item* i = self.get()) i->StopShake();
        });
        // The squash lasts 0.5 s: 0.1 s down to 0.9, 0.3 s held, 0.1 s back to full size. The
        // shake is stopped before the scale returns.
        auto squash = tween::Sequence();
        squash.Append(tween::DoScale(c->transform(), 0.9f, 0.1f).SetEase(engine::Ease::Linear));
        squash.AppendInterval(0.3f);
        squash.AppendCallback([self] {
            if (Item* i = self.get()) i->StopShake();
        });
        squash.Append(tween::DoScale(c->transform(), 1.0f, 0.1f).SetEase(engine::Ease::Linear));
    }
    BoardSound::Play("cant_move");
    return false;
}

void Item_SimpleBlock::OnExplode() {
    // The prefab has to be chosen before the base explosion runs, so that it sees the choice.
    if (UseSimpleExplode) explodePrefab = simpleExplodePrefab;
    Item::OnExplode();
    Suspend();
}

void Item_SimpleBlock::OnUpdate() {
    ItemGrid* g = board();
    if (!g) return;
    const int64_t frame = world().time().frameCount();
    // One block does the work for its whole group. In a group of six the first to arrive sets all
    // six icons and stamps the frame, and the other five return here. If a member is locked
    // nothing is stamped, and all icons stay as they are.
    if (updatedFrame == frame || !RefreshIcon || isLocked()) return;
    // Every block of the board comes through here in each pass: the group's storage is reused.
    static std::vector<Item*> group;
    // The storage still holds pointers from the previous call, which may no longer be valid, so it
    // is emptied before anything reads it. As it is shared by all blocks, nothing in the loop
    // below may lead back into this method.
    group.clear();
    GetSameTypeCountAroundRecursive(this, group);
    for (const Item* m : group)
        if (m->isLocked()) return;
    const GameConfig& cfg = g->gameConfig;
    const int n = static_cast<int>(group.size());
    for (Item* m : group) {
        auto* block = dynamic_cast<Item_SimpleBlock*>(m);
        if (!block) continue;
        // The ranges are tried from disco ball down, while OnClick tries them from rocket up. Hint
        // and result agree only as long as the configured ranges do not overlap.
        if (n >= cfg.discoBallCreationChainMinCount && n <= cfg.discoBallCreationChainMaxCount)
            block->ChangeToDiscoBallIcon();
        else if (n >= cfg.bombCreationChainMinCount && n <= cfg.bombCreationChainMaxCount)
            block->ChangeToBombIcon();
        else if (n >= cfg.rocketCreationChainMinCount && n <= cfg.rocketCreationChainMaxCount)
            block->ChangeToMissleIcon();
        else
            block->ChangeToNormalIcon();
        block->updatedFrame = frame;
    }
}

void Item_SimpleBlock::OnMoveStarted() {
    Item::OnMoveStarted();
    // The move breaks up the group the hint stood for, and OnUpdate skips locked blocks, so
    // without this an old hint would travel along with the piece.
    ChangeToNormalIcon();
}

void Item_SimpleBlock::PrepareForMerge() {
    SetShowGlow(true);
    RefreshIcon = false;
}

const Item_SimpleBlock::Icons& Item_SimpleBlock::icons() {
    // Every block asks for its icons at each pass; they are found in the atlas once per colour
    // and set of icon names, and shared by all blocks.
    static Icons shared[kBlockColourCount];
    const int colour = ColourIndexOfBlock(itemType);
    // A type that is not a colour block gets a shared empty set with null sprites, which keeps the
    // negative index away from the array below.
    if (colour < 0) {
        static const Icons none;
        return none;
    }
    const ItemGrid* g = board();
    const GameConfig defaults;
    const GameConfig& cfg = g ? g->gameConfig : defaults;
    Icons& icons = shared[colour];
    // The entry is looked up again when a configured name changes, or while the normal sprite has
    // not been found. A failed lookup is therefore retried at the next call.
    if (icons.normalName != cfg.blockIcons[static_cast<size_t>(colour)] || icons.rocketName != cfg.missleBlockIcon ||
        icons.bombName != cfg.bombBlockIcon || icons.discoName != cfg.discoBallBlockIcon || !icons.normal) {
        icons.normalName = cfg.blockIcons[static_cast<size_t>(colour)];
        icons.rocketName = cfg.missleBlockIcon;
        icons.bombName = cfg.bombBlockIcon;
        icons.discoName = cfg.discoBallBlockIcon;
        icons.normal = engine::SpriteAtlas::Get(icons.normalName);
        icons.rocket = engine::SpriteAtlas::Get(icons.rocketName);
        icons.bomb = engine::SpriteAtlas::Get(icons.bombName);
        icons.disco = engine::SpriteAtlas::Get(icons.discoName);
        icons.tint = engine::GeneratedArt::BlockColor(engine::GeneratedArt::kBlockColours[static_cast<size_t>(colour)]);
    }
    return icons;
}

void Item_SimpleBlock::ChangeToNormalIcon() {
    engine::SpriteRenderer* r = iconRenderer.get();
    if (!isBlock() || !r) return;
    r->sprite = icons().normal;
    // White removes the tint a hint icon may have left; the alpha is kept so that a fade in
    // progress is not undone.
    r->color = engine::Color{1, 1, 1, r->color.a};
}

void Item_SimpleBlock::ChangeToHintIcon(const engine::Sprite* sprite) {
    if (!RefreshIcon && !isLocked()) return;
    engine::SpriteRenderer* r = iconRenderer.get();
    if (!isBlock() || !r) return;
    // The hint art is neutral; the block's colour tints it.
    r->sprite = sprite;
    r->color = icons().tint.WithAlpha(r->color.a);
}

void Item_SimpleBlock::ChangeToMissleIcon() { ChangeToHintIcon(icons().rocket); }

void Item_SimpleBlock::ChangeToBombIcon() { ChangeToHintIcon(icons().bomb); }

void Item_SimpleBlock::ChangeToDiscoBallIcon() { ChangeToHintIcon(icons().disco); }

void Item_SimpleBlock::SetShowGlow(bool on) {
    if (on == showGlow_) return;
    showGlow_ = on;
    // The old fade is stopped first, or two tweens would write the same alpha. The new one starts
    // from the present value, so a glow interrupted at 0.4 goes on from 0.4.
    glowTween.Kill();
    engine::SpriteRenderer* glow = GlowRenderer.get();
    if (!glow) return;
    glow->setEnabled(true);
    if (ItemRendererOrderManager* m = GlowRendererOrderManager.get()) m->setEnabled(true);
    engine::Ref<engine::SpriteRenderer> ref(glow);
    engine::Ref<ItemRendererOrderManager> order = GlowRendererOrderManager;
    glowTween = tween::DoFade(
                    engine::Ref<engine::Object>(glow), [ref] { return ref ? ref->color.a : 0.0f; },
                    [ref](float a) {
                        if (ref) ref->color = ref->color.WithAlpha(a);
                    },
                    on ? 1.0f : 0.0f, 0.1f)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([ref, order] {
                        // The same callback ends both fades. The alpha test lets only the fade-out
                        // switch off the renderer and its order manager.
                        if (ref && ref->color.a <= 0) {
                            ref->setEnabled(false);
                            if (order) order->setEnabled(false);
                        }
                    });
}

}  // namespace Quorvel
