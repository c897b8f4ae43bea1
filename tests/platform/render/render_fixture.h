/*
 * Sets up the world that the render tests share and turns a render pass into text that can be
 * compared. The fixture owns a Runtime, and its helpers create objects inside it. A test makes its
 * sprites, then either visits with a Recorder or steps the runtime with Frame, and checks the
 * names in the order they came.
 */
#pragma once
// A run with a 1920 x 1080 screen and an orthographic main camera 5 units high at
// z = -10, and helpers for sprites and renderers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/camera/cameras.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/render/render.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace eng::render::testing {

class RenderTest : public ::testing::Test {
  protected:
    // runtime_ is initialised before this body runs, so the screen and the camera are set up
    // within a live runtime.
    RenderTest() : runtime_(Options()) {
        input::Screen::Current().SetResolution(1920, 1080);
        mainCamera = MakeCamera("main", {0, 0, -10});
        // Camera::main() is expected to return this camera, and the tag is what marks it as the
        // main one.
        mainCamera->gameObject()->SetTag(camera::Camera::kMainCameraTag);
    }
    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }

    static camera::Camera* MakeCamera(const std::string& name, Vector3 position, float size = 5) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<camera::Camera>();
        cam->SetOrthographicSize(size);
        return cam;
    }
    // A 100 x 100 pixel sprite (one unit at 100 pixels per unit).
    static ui::SpritePtr Square() {
        // Each call makes a new sprite. Its pivot is the centre, so at x = 10 it covers 9.5 to
        // 10.5; many expected values rest on that.
        return std::make_shared<ui::Sprite>("square", Vector2{100, 100});
    }
    static SpriteRenderer* MakeSprite(const std::string& name, Vector3 position, int order = 0,
                                      const std::string& layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Square());
        r->SetSortingOrder(order);
        // The name is passed on unchecked, which lets tests use a layer that does not exist.
        r->SetSortingLayerName(layer);
        return r;
    }
    void Frame() { runtime_.Tick(1.0f / 60); }

    Runtime runtime_;
    camera::Camera* mainCamera = nullptr;
};

// Records "<camera>/<renderer>" per item and "[camera#rank" / "]" around cameras.
class Recorder : public RenderVisitor {
  public:
    // Rank counts from 1 in drawing order, so a lone main camera gives "[main#1".
    void BeginCamera(const camera::Camera& cam, int rank) override {
        seen.push_back("[" + cam.name() + "#" + std::to_string(rank));
    }
    void VisitRenderer(const RenderItem& item) override {
        seen.push_back(item.renderer->name());
        items.push_back(item);
    }
    void EndCamera(const camera::Camera&) override { seen.push_back("]"); }

    std::vector<std::string> seen;
    // Holds renderers without the camera brackets: under a single camera items[i] matches seen[i +
    // 1].
    std::vector<RenderItem> items;
};

}  // namespace eng::render::testing
