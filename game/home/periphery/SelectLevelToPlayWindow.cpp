/*
 * Fills the level picker with one button per level, placed by hand in a grid, and starts the
 * tapped level. Start() needs the container and template name set beforehand; each button then
 * carries its number to SelectLevel().
 */
#include "game/home/periphery/SelectLevelToPlayWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/home/GameManager.h"
#include "game/shell/GameButton.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

void SelectLevelToPlayWindow::Start() {
    engine::GameObject* container = buttonContainer.get();
    if (!container || buttonPrefab.empty()) {
        engine::Log::Error("[SelectLevelToPlayWindow] no button template or container; no levels listed");
        return;
    }
    // Rounds up so that a partly filled last row still gets its height: six columns would give
    // 1005 / 6 = 167 rows. The column count must not be zero.
    const int rows = (kLevelCount + columns - 1) / columns;
    if (auto* rect = container->GetComponent<engine::RectTransform>())
        rect->setSizeDelta({columns * cellSize.x, rows * cellSize.y});
    engine::Ref<SelectLevelToPlayWindow> self(this);
    for (int n = 1; n <= kLevelCount; ++n) {
        engine::GameObject* copy = world().templates().Instantiate(buttonPrefab, container);
        GameButton* button = copy ? copy->GetComponentInChildren<GameButton>() : nullptr;
        if (!button) {
            // Every copy comes from the same template, so the whole listing stops at the first
            // failure.
            engine::Log::Error("[SelectLevelToPlayWindow] the template \"" + buttonPrefab + "\" holds no button");
            return;
        }
        copy->SetActive(true);
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            rect->setAnchors({0, 1}, {0, 1});
            const int i = n - 1;
            // Cell centres, measured from the top-left corner: level 7 has i = 6, so column 1, row
            // 1, and with cells of 180 by 126 it lands at (270, -189).
            rect->setAnchoredPosition({(i % columns + 0.5f) * cellSize.x, -(i / columns + 0.5f) * cellSize.y});
        }
        button->text("Level " + std::to_string(n));
        button->onClick.Connect(this, [self, n] {
            if (SelectLevelToPlayWindow* w = self.get()) w->SelectLevel(n);
        });
    }
}

void SelectLevelToPlayWindow::SelectLevel(int level) {
    if (engine::Toggle* toggle = editToggle.get(); toggle && toggle->isOn()) return;
    ResourceManager* wallet = ResourceManager::Instance();
    GameManager* home = GameManager::Instance();
    if (!wallet || !home) {
        engine::Log::Error("[SelectLevelToPlayWindow] no wallet or home controller to start level " +
                           std::to_string(level) + " with");
        return;
    }
    // PlayCurrentLevel() takes no level, so the wallet value has to be set first. Both objects are
    // checked above, so a missing home controller leaves the stored level untouched.
    wallet->SetResourceValue(ResourceType::CurrentLevel, level);
    home->PlayCurrentLevel();
}

}  // namespace Quorvel
