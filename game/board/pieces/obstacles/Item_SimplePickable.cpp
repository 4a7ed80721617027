/*
 * Ties an obstacle to the board's collect event and turns matching reports into hits. Init
 * subscribes the piece; each report goes through Picks and then OnPicked, which explodes it, and
 * the plain explosion ends in Suspend, which unsubscribes it. The frame number of the last pick is
 * the state that limits a blast to one hit. The rest plays the tap squash and the entrance
 * animations.
 */
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

namespace tween = engine::tween;

int64_t Item_SimplePickable::CurrentFrame() const { return world().time().frameCount(); }

void Item_SimplePickable::StartListening() {
    ItemGrid* g = board();
    // A second subscription would report each collected block twice, hence the flag. The callback
    // looks the piece up through a Ref and drops the report if it is null or gone.
    if (!g || isListening) return;
    engine::Ref<Item_SimplePickable> self(this);
    collectedConnection_ = g->onItemCollected.Connect([self](Item* item, ItemType by) {
        if (Item_SimplePickable* p = self.get(); p && !p->IsGone()) p->onItemCollected(item, by);
    });
    isListening = true;
}

void Item_SimplePickable::StopListening() {
    collectedConnection_.Disconnect();
    isListening = false;
}

void Item_SimplePickable::OnDestroy() {
    StopListening();
    Item::OnDestroy();
}

void Item_SimplePickable::Init() {
    PickableOnlyBy = PickOnlyBy;
    lastProcessedFrameNumber = CurrentFrame();
    Item::Init();
    StopListening();  // a piece back from the pool listens to its new board
    StartListening();
}

void Item_SimplePickable::Suspend() {
    StopListening();
    Item::Suspend();
}

bool Item_SimplePickable::Touches(int cx, int cy) const {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            // The squared distance is 0 on the cell, 1 beside it and 2 on a diagonal. A piece two
            // wide and one high at (3, 3) covers x = 3 and 4, so (5, 3) touches it, while (5, 4)
            // gives 1 + 1 = 2 and does not.
            const int dx = cx - (x + col), dy = cy - (y + row);
            if (dx * dx + dy * dy <= 1) return true;
        }
    return false;
}

bool Item_SimplePickable::Picks(const Item* item, ItemType collectedBy) const {
    if (!item || !item->isBlock()) return false;
    if (PickableOnlyBy != ItemType::None && item->itemType != PickableOnlyBy) return false;
    // Disco balls pick once per target; a blast or a merge once per frame unless allowed more.
    if (IsBlockType(collectedBy) && !canBePickedMultiTimePerMove && lastProcessedFrameNumber >= CurrentFrame())
        return false;
    return Touches(item->x, item->y);
}

void Item_SimplePickable::NotePick(ItemType collectedBy) {
    if (IsBlockType(collectedBy)) lastProcessedFrameNumber = CurrentFrame();
}

void Item_SimplePickable::onItemCollected(Item* item, ItemType collectedBy) {
    if (!Picks(item, collectedBy)) return;
    // The frame is noted after the hit, so code run by OnPicked still sees the previous pick's
    // frame.
    OnPicked();
    NotePick(collectedBy);
}

void Item_SimplePickable::OnPicked() { Explode(); }

void Item_SimplePickable::OnExplode() {
    if (isSuspended || IsGone()) return;
    Item::OnExplode();
    OnExploded();
}

void Item_SimplePickable::OnExploded() {
    if (!explodeSoundName.empty()) BoardSound::Play(explodeSoundName);
    Suspend();
}

bool Item_SimplePickable::OnClick() {
    PlaySquash();
    return false;
}

void Item_SimplePickable::PlaySquash() {
    engine::GameObject* c = contentContainer.get();
    if (!c || IsGone()) return;
    // Ends a squash still running from an earlier tap, so two sequences do not drive the scale at
    // once.
    tween::Kill(engine::Ref<engine::Object>(c), tween::property::Scale);
    // A mirrored piece stays mirrored.
    const float sx = transform().localScale().x < 0 ? -1.0f : 1.0f;
    engine::Transform& t = c->transform();
    auto squash = tween::Sequence();
    squash.Append(tween::DoScale(t, engine::Vec3{1.1f * sx, 0.9f, 1}, 0.2f).SetEase(engine::Ease::OutSine));
    squash.Append(tween::DoScale(t, engine::Vec3{0.95f * sx, 1.05f, 1}, 0.15f).SetEase(engine::Ease::InOutSine));
    squash.Append(tween::DoScale(t, engine::Vec3{1.0f * sx, 1, 1}, 0.1f).SetEase(engine::Ease::InSine));
}

void Item_SimplePickable::PlayIntro() {
    engine::Animator* a = placeIntroAnimator.get();
    if (!a) return;
    a->setEnabled(true);
    a->Play(placeIntroAnimationName, 0);
}

void Item_SimplePickable::IntroDone() {
    if (engine::Animator* a = placeIntroAnimator.get()) a->setEnabled(false);
}

void Item_SimplePickable::StopIntroAnimator() {
    if (engine::Animator* a = introAnimator.get()) a->setEnabled(false);
}

bool Item_SimplePickable::OnAnimationEvent(const std::string& name) {
    // An unknown name returns false, which tells the caller it was not handled here.
    if (name == "IntroDone") IntroDone();
    else if (name == "StopIntroAnimator") StopIntroAnimator();
    else return false;
    return true;
}

}  // namespace Quorvel
