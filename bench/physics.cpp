// The 2D physics world: 500 dynamic bodies dropped onto a floor through 200 static
// triggers (with receivers), stepped by hand at 50 Hz. Reports the time per fixed step
// over the fall and the settling (the first 300 steps of a fresh scene), and per step
// once everything rests.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/core.h"
#include "platform/physics2d/physics2d.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace {

using namespace eng;
using namespace eng::physics2d;

constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr float kStep = 0.02f;

class Counter : public Behaviour, public TriggerReceiver2D {
  public:
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    long long enters = 0, exits = 0;
};

RuntimeOptions BenchOptions() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

struct Scene {
    Runtime runtime{BenchOptions()};
    Counter* counter = nullptr;

    Scene() {
        PhysicsWorld2D::Current().SetAutoSimulation(false);
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({60, 1});
        // Bodies in a 25 x 20 grid, circles and boxes in turn, slightly staggered.
        for (int i = 0; i < kBodies; ++i) {
            int col = i % 25, row = i / 25;
            GameObject* go = GameObject::Create("body");
            go->transform()->SetPosition(
                {-15.0f + col * 1.2f + (row % 2) * 0.3f, 2.0f + row * 0.8f, 0});
            if (i % 2)
                go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
            else
                go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
            go->AddComponent<Rigidbody2D>();
        }
        // Trigger zones in a 20 x 10 grid across the fall, all reporting to one counter.
        GameObject* zones = GameObject::Create("zones");
        counter = zones->AddComponent<Counter>();
        for (int i = 0; i < kTriggers; ++i) {
            int col = i % 20, row = i / 20;
            GameObject* go = GameObject::Create("zone", zones->transform());
            go->transform()->SetPosition({-15.0f + col * 1.5f, 0.5f + row * 1.0f, 0});
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({0.6f, 0.4f});
            box->SetIsTrigger(true);
            go->AddComponent<Counter>();
        }
    }
};

void BM_FallAndSettle(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) Physics2D::Simulate(kStep);
    state.counters["bodies"] = kBodies;
    state.counters["triggers"] = kTriggers;
}
BENCHMARK(BM_FallAndSettle)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AtRest(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 500; ++i) Physics2D::Simulate(kStep);
    for (auto _ : state) Physics2D::Simulate(kStep);
}
BENCHMARK(BM_AtRest)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
