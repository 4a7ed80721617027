#pragma once
// Turns a producer to face the other way: the art under its content is mirrored about the middle
// of its footprint. The content itself keeps its scale, since a tap's squash rescales it.
#include "engine/core/GameObject.h"
#include "game/board/Item.h"

namespace Quorvel {

inline void MirrorArt(Item& piece) {
    engine::GameObject* content = piece.contentContainer.get();
    if (!content) return;
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::Transform& t = content->child(i)->transform();
        engine::Vec3 s = t.localScale();
        s.x = -s.x;
        t.setLocalScale(s);
        engine::Vec3 p = t.localPosition();
        p.x = static_cast<float>(piece.width - 1) - p.x;
        t.setLocalPosition(p);
    }
}

}  // namespace Quorvel
