/*
 * Joins touching lamps into groups that share one outline and leave the board together. Init
 * resets a lamp to a dark group of one; once the grid is ready, OnGridInited gathers the
 * neighbours into sideItems and then picks the frame objects to show. Later hits go through
 * OnExplode, which lights the lamp and looks through sideItems for one still dark. When there is
 * none, OnExploded takes this lamp off and explodes the rest, whose own calls run the same path.
 */
#include "game/board/pieces/obstacles/Item_SerialLamp.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"

namespace Quorvel {

// Lists the members in the order of kFrameNames, since BindFrame pairs the two by index; a change
// to one order must be made in the other too.
std::array<engine::Ref<engine::GameObject>*, 24> Item_SerialLamp::Frame() {
    return {&HorizontalTop, &HorizontalTopLeft, &HorizontalTopRight, &HorizontalTopMiddle,
            &HorizontalBottom, &HorizontalBottomLeft, &HorizontalBottomRight, &HorizontalBottomMiddle,
            &VerticalLeft, &VerticalLeftTop, &VerticalLeftBottom, &VerticalRight,
            &VerticalRightTop, &VerticalRightBottom, &CornerTopLeft, &CornerTopRight,
            &CornerBottomLeft, &CornerBottomRight, &CornerTopLeftUp, &CornerTopRightUp,
            &CornerBottomLeftDown, &CornerBottomLeftReverse, &BackgroundTop, &BackgroundRight};
}

// A name with no matching child leaves its reference as it was, and when two children share a name
// the later one wins.
void Item_SerialLamp::BindFrame() {
    engine::GameObject* content = contentContainer.get();
    if (!content) return;
    auto slots = Frame();
    for (size_t i = 0; i < kFrameNames.size(); ++i)
        for (size_t c = 0; c < content->childCount(); ++c)
            if (content->child(c)->name() == kFrameNames[i]) *slots[i] = engine::Ref<engine::GameObject>(content->child(c));
}

void Item_SerialLamp::Init() {
    if (engine::GameObject* off = OnRenderer.get()) off->SetActive(true);
    isChanged = false;
    // A lamp back from the pool must not blow up the group of its last life: until the level
    // tells it otherwise, it is a group of its own, with no outline.
    sideItems.assign(1, engine::Ref<Item_SerialLamp>(this));
    // DrawOutline decides some pieces by asking which others are already active, so they all have
    // to start switched off.
    for (engine::Ref<engine::GameObject>* f : Frame())
        if (engine::GameObject* g = f->get()) g->SetActive(false);
    Item_SimplePickable::Init();
}

void Item_SerialLamp::OnGridInited() {
    FindGroup();
    DrawOutline();
}

void Item_SerialLamp::FindGroup() {
    ItemGrid* g = board();
    sideItems.assign(1, engine::Ref<Item_SerialLamp>(this));
    if (!g) return;
    // The list is both the result and the queue of the search: lamps added at the end are visited
    // in turn. The index stays good when emplace_back moves the storage, where an iterator would
    // not. For lamps at x = 2, 3 and 4 in one row, started from 2, entry 2 adds 3, 3 adds 4, and 4
    // adds nothing.
    for (size_t i = 0; i < sideItems.size(); ++i) {
        const Item_SerialLamp* lamp = sideItems[i].get();
        if (!lamp) continue;
        const int nx[4] = {lamp->x, lamp->x, lamp->x - 1, lamp->x + 1};
        const int ny[4] = {lamp->y + 1, lamp->y - 1, lamp->y, lamp->y};
        for (int k = 0; k < 4; ++k) {
            const CellInfo* cell = g->GetCell(nx[k], ny[k]);
            auto* next = cell ? dynamic_cast<Item_SerialLamp*>(cell->content()) : nullptr;
            if (!next || next->itemType != itemType) continue;
            // Without this test two neighbours would add each other without end.
            const bool known = std::any_of(sideItems.begin(), sideItems.end(),
                                           [next](const engine::Ref<Item_SerialLamp>& r) { return r.get() == next; });
            if (!known) sideItems.emplace_back(next);
        }
    }
}

// Chooses the pieces in the order top, bottom, sides, backgrounds, because later steps read what
// earlier ones switched on. For the left lamp of a lone pair only R holds: the top gives
// CornerTopLeft and HorizontalTopRight, the bottom CornerBottomLeft and HorizontalBottomRight, the
// left side is closed by its two corners, and BackgroundRight covers the shared side.
void Item_SerialLamp::DrawOutline() {
    ItemGrid* g = board();
    if (!g) return;
    auto has = [&](int dx, int dy) {
        const CellInfo* cell = g->GetCell(x + dx, y + dy);
        const Item* i = cell ? cell->content() : nullptr;
        return i && i->itemType == itemType;
    };
    auto on = [](engine::Ref<engine::GameObject>& f) { return f && f->activeSelf(); };
    auto set = [](engine::Ref<engine::GameObject>& f, bool v) {
        if (engine::GameObject* o = f.get()) o->SetActive(v);
    };
    const bool L = has(-1, 0), R = has(1, 0), U = has(0, 1), D = has(0, -1);
    const bool UL = has(-1, 1), UR = has(1, 1), DL = has(-1, -1), DR = has(1, -1);

    if (!U) {
        if (!L && !R) {
            set(HorizontalTopMiddle, true);
            set(CornerTopLeft, true);
            set(CornerTopRight, true);
        } else {
            if (L && !R) {
                if (UL) set(CornerTopLeftUp, true);
                set(HorizontalTopLeft, !on(CornerTopLeftUp));
                set(CornerTopRight, true);
            } else if (R && !L) {
                if (UR) set(CornerTopRightUp, true);
                set(HorizontalTopRight, !on(CornerTopRightUp));
                set(CornerTopLeft, true);
            } else {
                if (UL) set(CornerTopLeftUp, true);
                if (UR) set(CornerTopRightUp, true);
                set(HorizontalTopLeft, !on(CornerTopLeftUp));
                set(HorizontalTopRight, !on(CornerTopRightUp));
                set(HorizontalTop, !on(CornerTopLeftUp) && !on(CornerTopRightUp));
            }
            set(HorizontalTopMiddle, !on(HorizontalTopLeft) && !on(HorizontalTopRight) && !on(HorizontalTop));
        }
    }

    // With a lamp below there is no bottom line, at most the small inner corner where left and
    // below hold lamps and the cell between them does not.
    bool bottomPiece = false;
    if (L) {
        if (D) {
            if (!DL) set(CornerBottomLeftReverse, true);
        } else {
            if (!R) set(CornerBottomRight, true);
            if (DL) set(CornerBottomLeftDown, true);
            bottomPiece = true;
        }
    } else if (!D) {
        set(CornerBottomLeft, true);
        if (!R) set(CornerBottomRight, true);
        bottomPiece = true;
    }
    if (bottomPiece) {
        if (on(CornerBottomLeft) && on(CornerBottomRight)) set(HorizontalBottomMiddle, true);
        else if (on(CornerBottomLeft)) set(HorizontalBottomRight, true);
        else if (on(CornerBottomRight)) set(HorizontalBottomLeft, true);
        else set(HorizontalBottom, true);
    }

    // Two left corners meet at the middle and close the side. With one, a half line can fill the
    // other half; with none, a full line does.
    if (!L && !(on(CornerBottomLeft) && on(CornerTopLeft))) {
        if (on(CornerBottomLeft)) set(VerticalLeftTop, true);
        else if (!on(CornerTopLeft)) set(VerticalLeft, true);
        else if (!DL) set(VerticalLeftBottom, true);
    }
    if (!R && !(on(CornerBottomRight) && on(CornerTopRight))) {
        if (on(CornerBottomRight)) set(VerticalRightTop, true);
        else if (!on(CornerTopRight)) set(VerticalRight, true);
        else if (!DR) set(VerticalRightBottom, true);
    }

    set(BackgroundTop, !on(HorizontalTop) && !on(HorizontalTopLeft) && !on(HorizontalTopRight) && !on(HorizontalTopMiddle));
    set(BackgroundRight, !on(VerticalRight) && !on(VerticalRightTop) && !on(VerticalRightBottom) && !on(CornerTopRight) &&
                             !on(CornerBottomRight));
}

void Item_SerialLamp::OnExplode() {
    // A lamp that has already left returns here, which ends the chain of lamps exploding each
    // other from OnExploded.
    if (isSuspended || IsGone()) return;
    if (!isChanged) {
        if (engine::GameObject* off = OnRenderer.get()) off->SetActive(false);
        isChanged = true;
        if (!lampExplodePrefab.empty()) {
            ItemGrid* g = board();
            engine::Transform* c = content();
            world().templates().Instantiate(lampExplodePrefab, g ? &g->gameObject() : nullptr,
                                            c ? c->position() : transform().position());
        }
        BoardSound::Play("seriallamp_blast");
    }
    // Lamps of the group that already left the board (replaced by a piece made over them) no
    // longer hold the group back.
    const bool waiting = std::any_of(sideItems.begin(), sideItems.end(), [](const engine::Ref<Item_SerialLamp>& r) {
        const Item_SerialLamp* lamp = r.get();
        return lamp && !lamp->isSuspended && !lamp->IsGone() && !lamp->isChanged;
    });
    if (waiting) {
        SetIsNotExploded();
        return;
    }
    Item::OnExplode();
    OnExploded();
}

void Item_SerialLamp::OnExploded() {
    BoardSound::Play("item_lamp_collect");
    Item_SimplePickable::OnExploded();
    // This lamp is already suspended here, so calls that come back to it from the others stop at
    // the top of OnExplode. Walking a copy keeps the loop independent of changes to sideItems
    // during those calls.
    const std::vector<engine::Ref<Item_SerialLamp>> group = sideItems;
    for (const auto& ref : group)
        if (Item_SerialLamp* lamp = ref.get(); lamp && lamp != this) lamp->Explode();
}

}  // namespace Quorvel
