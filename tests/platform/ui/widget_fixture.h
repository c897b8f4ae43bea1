#pragma once
// A run with a 1920 x 1080 screen and helpers to build canvases and widgets and to tap
// them through the input queue, as a finger would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace eng::ui::testing {

class UiTest : public ::testing::Test {
  protected:
    UiTest() : runtime_(Options()) { input::Screen::Current().SetResolution(1920, 1080); }

    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }

    // An overlay canvas scaled from 1920 x 1080.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = GameObject::CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<CanvasScaler>();
        return go;
    }

    // A centre-anchored child at `pos` (canvas units from the parent's centre).
    static GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 pos,
                                Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        go->rectTransform()->SetAnchoredPosition(pos);
        go->rectTransform()->SetSizeDelta(size);
        return go;
    }
    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos,
                            Vector2 size) {
        return MakeRect(name, parent, pos, size)->AddComponent<Image>();
    }
    static Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos = {},
                              Vector2 size = {200, 100}) {
        GameObject* go = MakeImage(name, parent, pos, size)->gameObject();
        return go->AddComponent<Button>();
    }
    // A button that counts its clicks into `clicks`.
    static Button* CountingButton(const std::string& name, GameObject* parent, int* clicks,
                                  Vector2 pos = {}, Vector2 size = {200, 100}) {
        Button* b = MakeButton(name, parent, pos, size);
        b->onClick().AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(1.0f / 60.0f);
    }
    PointerDriver Finger(int id = 0) { return PointerDriver::ForCurrent(id); }
    void Tap(const GameObject& widget) {
        Finger().Tap(widget);
        DrainInput(runtime_);
    }
    void TapAt(Vector2 screenPoint) {
        Finger().Tap(screenPoint);
        DrainInput(runtime_);
    }
    void Drag(std::vector<Vector2> path) {
        Finger().Drag(path);
        DrainInput(runtime_);
    }
    input::Input& Input() { return input::Input::Current(); }

    Runtime runtime_;
};

}  // namespace eng::ui::testing
