#pragma once
// The match display over a real board: a 540 x 960 screen, a camera framing the board, the sound
// facade over the recording backend, and the display built as the match scene builds it, its goal
// panel bound to the board. Helpers read what a player sees on a goal icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../board/BoardTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/match/display/GoalItem.h"
#include "game/match/display/GoalItemContainer.h"
#include "game/match/display/MatchDisplayBuilder.h"

namespace Quorvel::testing {

class DisplayTest : public BoardTest {
protected:
    DisplayTest() {
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 960);
        engine::GameObject& cam = world->CreateObject("Main Camera");
        cam.setTag(engine::Camera::kMainTag);
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
        audio = &InstallSound();
        display = MatchDisplay::Build(*world->scenes().GetSceneByName("Board"), grid);
        goals = display.goalItemContainer.get();
        Frame();
    }
    ~DisplayTest() override {
        world.reset();
        engine::Screen::Reset();
    }

    // The board under the camera, as the match frames it.
    void FrameBoard() {
        camera->transform().setPosition({(grid->gridWidth - 1) * 0.5f, (grid->gridHeight - 1) * 0.5f, -10});
        Frame();
    }

    GoalItem* Icon(ItemType type) const { return goals->GoalItemOf(type); }
    // The number on the icon, or "" when its label is hidden.
    static std::string Shown(const GoalItem& icon) {
        const engine::Label* label = icon.CountLabel.get();
        return label && label->gameObject().activeSelf() ? label->text : "";
    }
    static bool Ticked(const GoalItem& icon) {
        const engine::Image* check = icon.CheckImage.get();
        return check && check->gameObject().activeSelf();
    }
    // Live children of `go` made from the template `name`.
    static int Instances(engine::GameObject& go, const char* name) {
        int n = 0;
        for (size_t i = 0; i < go.childCount(); ++i)
            if (go.child(i)->name() == name && !go.child(i)->IsDestroying()) ++n;
        return n;
    }
    // Flying copies: icons outside the panel's row.
    int FlyingCopies() const {
        engine::GameObject* row = goals->itemContainer.get();
        return Instances(*row->parent(), MatchDisplay::kGoalItem);
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : audio->plays())
            if (!p.music && p.clip == clip) ++n;
        return n;
    }

    engine::Camera* camera = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    MatchDisplay display;
    GoalItemContainer* goals = nullptr;
};

}  // namespace Quorvel::testing
