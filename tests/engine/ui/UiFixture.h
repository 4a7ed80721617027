#pragma once
// A stepped world with a 540 x 960 screen, an event system and one overlay canvas, for UI tests.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::Reset();
        Screen::SetSize(540, 960);
        world.scenes().Register("Ui", [](Scene&) {});
        world.scenes().LoadScene("Ui");
        events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }

    // A fixed-size element centred on pos (canvas units from the parent's centre).
    GameObject& Element(GameObject& parent, std::string name, Vec2 pos, Vec2 size) {
        GameObject& go = CreateUiObject(parent, std::move(name));
        auto* rt = go.GetComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return go;
    }
    // Screen pixel at a canvas point (origin at the canvas centre, y up).
    Vec2 ScreenAt(Vec2 canvasPoint) { return canvas->CanvasToScreenPoint(canvasPoint); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    // Press and release on one frame each.
    void Tap(Vec2 screen) {
        Input::QueuePointerDown(screen);
        Step();
        Input::QueuePointerUp(screen);
        Step();
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::QueuePointerDown(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointerMove(Lerp(from, to, static_cast<float>(i) / steps));
            Step();
        }
        Input::QueuePointerUp(to);
        Step();
    }

    World world;
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
