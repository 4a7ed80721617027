/*
 * Measures a group's children and lines them up along one axis. PreferredSizeOf and PreferredSize
 * call each other, so nested groups are measured from the inside out. ApplyLayout first fits the
 * group itself if asked, then works out child sizes, shares out spare room and writes each child's
 * anchors, size and position. Row and column share the code: "along" is the axis children follow,
 * "across" the other one.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Children that are inactive, being destroyed, without a RectTransform or marked ignoreLayout take
// no room and no spacing, and their rectangles are left as they are.
std::vector<RectTransform*> LaidOutChildren(GameObject& go) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* c = go.child(i);
        if (!c->activeSelf() || c->IsDestroying()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
Vec2 AlignmentFractions(ChildAlignment a) {
    // Relies on the enum's order, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 across
    // and 5 / 3 = 1 gives 0.5 down.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace

Vec2 LayoutGroup::PreferredSizeOf(RectTransform& child) {
    GameObject& go = child.gameObject();
    // A plain element asks for nothing: reading back its current size would let a stretched child
    // grow a little more at every pass.
    Vec2 size;
    if (auto* group = go.GetComponent<LayoutGroup>(); group && group->enabled()) size = group->PreferredSize();
    else if (auto* label = go.GetComponent<Label>(); label && label->enabled())
        size = {label->preferredWidth(), label->preferredHeight()};
    else if (auto* image = go.GetComponent<Image>(); image && image->enabled() && image->sprite)
        size = {static_cast<float>(image->sprite->rect.w), static_cast<float>(image->sprite->rect.h)};
    // Applied last so that it wins over the measured size, each axis by itself; a negative value
    // keeps the measured one.
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

Vec2 LayoutGroup::PreferredSize() {
    float along = 0, across = 0;
    auto kids = LaidOutChildren(gameObject());
    for (RectTransform* k : kids) {
        Vec2 pref = PreferredSizeOf(*k), cur = k->size();
        Vec2 s{controlChildWidth ? pref.x : cur.x, controlChildHeight ? pref.y : cur.y};
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    // Gaps lie only between children: three of height 100 with spacing 10 come to 320 before
    // padding. The check also keeps the unsigned size() - 1 from wrapping when there are none.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    float padAcross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical_ ? Vec2{across + padAcross, along + padAlong} : Vec2{along + padAlong, across + padAcross};
}

void LayoutGroup::ApplyLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    // Done before rect() is read below, so the children are placed in the new size. Only the
    // group's own axis changes.
    if (fitToContent) {
        Vec2 want = PreferredSize(), now = self->size();
        self->SetSize(vertical_ ? Vec2{now.x, want.y} : Vec2{want.x, now.y});
    }
    auto kids = LaidOutChildren(gameObject());
    Rect r = self->rect();
    Vec2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    Vec2 align = AlignmentFractions(childAlignment);

    std::vector<Vec2> sizes;
    float total = 0;
    for (RectTransform* k : kids) {
        Vec2 pref = PreferredSizeOf(*k), cur = k->size();
        Vec2 s{controlChildWidth ? pref.x : cur.x, controlChildHeight ? pref.y : cur.y};
        // Stretching across needs both flags: a child whose size is not controlled keeps its
        // current one.
        if (vertical_ ? (controlChildWidth && childForceExpandWidth) : (controlChildHeight && childForceExpandHeight)) {
            if (vertical_) s.x = inner.x;
            else s.y = inner.y;
        }
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    float available = vertical_ ? inner.y : inner.x;
    bool expandAlong = vertical_ ? (controlChildHeight && childForceExpandHeight)
                                 : (controlChildWidth && childForceExpandWidth);
    // Only spare room is shared, and children are never shrunk. With 300 available and two
    // children of 100 plus spacing 20, the total is 220 and each child gets 40 more. The total
    // then equals the available length, so the row starts at the padding whatever the alignment.
    if (expandAlong && !kids.empty() && total < available) {
        float extra = (available - total) / static_cast<float>(kids.size());
        for (Vec2& s : sizes) (vertical_ ? s.y : s.x) += extra;
        total = available;
    }

    // Offsets from the padded top-left corner, x right, y down.
    float cursor = (available - total) * (vertical_ ? align.y : align.x);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        float x, y;
        if (vertical_) {
            x = (inner.x - s.x) * align.x;
            y = cursor;
            cursor += s.y + spacing;
        } else {
            x = cursor;
            y = (inner.y - s.y) * align.y;
            cursor += s.x + spacing;
        }
        x += padding.left;
        y += padding.top;
        RectTransform* k = kids[i];
        Vec2 pv = k->pivot();
        // Both anchors sit at the parent's top-left corner, the point the offsets are measured
        // from.
        k->setAnchors({0, 1}, {0, 1});
        k->setSizeDelta(s);
        // Converts a top-left offset, y down, to the pivot's position, y up. A 100 by 40 child at
        // (10, 20) with a centred pivot gets (60, -40).
        k->setAnchoredPosition({x + s.x * pv.x, -(y + s.y * (1 - pv.y))});
    }
}

}  // namespace engine
