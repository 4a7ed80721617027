#pragma once
// The scene the drawing benchmarks share: a portrait 540 x 960 frame with a 9 x 9 board of cells,
// each with its background and a block, filling the width with a little margin.
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GeneratedArt.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace benchscene {

constexpr int kWidth = 540, kHeight = 960, kBoard = 9;

inline void BuildBoard(engine::Scene& s) {
    s.CreateObject("Camera").AddComponent<engine::Camera>().orthographicSize = 9.6f / (2.0f * kWidth / kHeight);
    for (int y = 0; y < kBoard; ++y)
        for (int x = 0; x < kBoard; ++x) {
            engine::Vec3 at{x - (kBoard - 1) / 2.0f, y - (kBoard - 1) / 2.0f, 0};
            auto& cell = s.CreateObject("cell");
            cell.transform().setPosition(at);
            cell.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("cell_bg"), 0);
            auto& block = s.CreateObject("block");
            block.transform().setPosition(at);
            std::string colour = engine::GeneratedArt::kBlockColours[(x * 7 + y * 3) % 6];
            block.AddComponent<engine::SpriteRenderer>(engine::SpriteAtlas::Get("block_" + colour), 1);
        }
}

}  // namespace benchscene
