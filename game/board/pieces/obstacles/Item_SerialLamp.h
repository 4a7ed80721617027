#pragma once
// The serial lamp (type 62). Lamps of this type that touch up, down, left or right form a group
// framed by one shared outline. A hit lights a lamp (once); the group goes, all its lamps
// together, when its last lamp is lit. A lamp made after the level loaded is a group of its own.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/board/pieces/obstacles/Item_SimplePickable.h"

namespace Quorvel {

class Item_SerialLamp : public Item_SimplePickable {
public:
    // The frame objects, by the names the template gives them.
    static constexpr std::array<const char*, 24> kFrameNames = {
        "HorizontalTop", "HorizontalTopLeft", "HorizontalTopRight", "HorizontalTopMiddle",
        "HorizontalBottom", "HorizontalBottomLeft", "HorizontalBottomRight", "HorizontalBottomMiddle",
        "VerticalLeft", "VerticalLeftTop", "VerticalLeftBottom", "VerticalRight",
        "VerticalRightTop", "VerticalRightBottom", "CornerTopLeft", "CornerTopRight",
        "CornerBottomLeft", "CornerBottomRight", "CornerTopLeftUp", "CornerTopRightUp",
        "CornerBottomLeftDown", "CornerBottomLeftReverse", "BackgroundTop", "BackgroundRight",
    };

    engine::Ref<engine::GameObject> OnRenderer;  // the dark bulb over the lit one
    bool isChanged = false;
    std::vector<engine::Ref<Item_SerialLamp>> sideItems;  // the group, this lamp included
    engine::Ref<engine::GameObject> HorizontalTop, HorizontalTopLeft, HorizontalTopRight, HorizontalTopMiddle;
    engine::Ref<engine::GameObject> HorizontalBottom, HorizontalBottomLeft, HorizontalBottomRight, HorizontalBottomMiddle;
    engine::Ref<engine::GameObject> VerticalLeft, VerticalLeftTop, VerticalLeftBottom;
    engine::Ref<engine::GameObject> VerticalRight, VerticalRightTop, VerticalRightBottom;
    engine::Ref<engine::GameObject> CornerTopLeft, CornerTopRight, CornerBottomLeft, CornerBottomRight;
    engine::Ref<engine::GameObject> CornerTopLeftUp, CornerTopRightUp, CornerBottomLeftDown, CornerBottomLeftReverse;
    engine::Ref<engine::GameObject> BackgroundTop, BackgroundRight;
    std::string lampExplodePrefab;

    // Finds the frame objects among the content's children by their names.
    void BindFrame();

    void Init() override;
    // Finds the group and switches on the frame objects of the outline.
    void OnGridInited() override;
    void OnExplode() override;
    void OnExploded() override;

private:
    std::array<engine::Ref<engine::GameObject>*, 24> Frame();
    void FindGroup();
    void DrawOutline();
};

}  // namespace Quorvel
