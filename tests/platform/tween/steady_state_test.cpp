// Tweens started again and again as a battle starts them (a shot's arc with its arrival
// call-back, a floating text's moves, kills by target): once the pools are warm they
// allocate nothing, and reused path storage never mixes two paths.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "support/allocation_count.h"
#include "support/manual_clock_options.h"

namespace eng::tween {
namespace {

TEST(TweenSteadyState, PathsMovesAndCallBacksAllocateNothingOnceWarm) {
    if (!::testing::AllocationCount::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    Runtime rt(::testing::ManualClockOptions());
    GameObject* shot = GameObject::Create("shot");
    Transform& t = *shot->transform();
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.mode = PathMode::TopDown2D;
    options.lookAhead = 0.1f;
    int arrivals = 0;
    auto cycle = [&] {
        t.SetPosition({0, 0, 0});
        const Vector3 waypoints[] = {{2, 3, 0}, {4, 0, 0}};
        Ref<GameObject> self(shot);
        const int flight = arrivals;
        // A handle and a counter: more than std::function keeps in place.
        DOPath(t, std::span<const Vector3>(waypoints), 0.05f, options).OnComplete([self, flight, &arrivals] {
            if (self && flight == arrivals) ++arrivals;
        });
        DOLocalRotate(t, {0, 0, 45}, 0.5f);
        DOScale(t, 2.0f, 0.5f).SetDelay(0.1f);
        for (int i = 0; i < 4; ++i) rt.Tick(1.0f / 60);
        TweenManager::Current().Kill(t);
    };
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(::testing::AllocationCount::During([&] {
                  for (int i = 0; i < 200; ++i) cycle();
              }),
              0);
    EXPECT_EQ(arrivals, 220);
}

// Bursts of objects that keep their tweens' handles after the tweens end and drop them
// all at once (floating texts keep theirs until they go back to their pool): the handles
// hold no tween's storage, so such bursts allocate nothing once one has warmed the pool.
TEST(TweenSteadyState, BurstsWithKeptHandlesAllocateNothingOnceWarm) {
    if (!::testing::AllocationCount::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    Runtime rt(::testing::ManualClockOptions());
    constexpr int kFrames = 30, kPerFrame = 50;
    std::vector<Transform*> items;
    for (int i = 0; i < kFrames * kPerFrame; ++i)
        items.push_back(GameObject::Create("item")->transform());
    std::vector<Tween> handles(items.size() * 3);
    auto burst = [&] {
        for (int f = 0; f < kFrames; ++f) {
            for (int k = 0; k < kPerFrame; ++k) {
                const size_t i = static_cast<size_t>(f * kPerFrame + k);
                Transform& t = *items[i];
                t.SetLocalPosition({0, 0, 0});
                handles[3 * i] = DOLocalMove(t, {0, 100, 0}, 0.2f);
                handles[3 * i + 1] = DOScale(t, 2.0f, 0.1f);
                handles[3 * i + 2] = DOLocalRotate(t, {0, 0, 30}, 0.2f);
            }
            rt.Tick(1.0f / 60);
        }
        for (int f = 0; f < 20; ++f) rt.Tick(1.0f / 60);  // every tween ends
        for (auto& h : handles) h = {};                   // and every object lets go
    };
    burst();
    burst();
    EXPECT_EQ(::testing::AllocationCount::During(burst), 0);
    EXPECT_EQ(TweenManager::Current().TotalActiveTweens(), 0);
}

TEST(TweenSteadyState, TwoPathsAtOnceEachEndOnTheirOwnPoints) {
    Runtime rt(::testing::ManualClockOptions());
    Transform& a = *GameObject::Create("a")->transform();
    Transform& b = *GameObject::Create("b")->transform();
    PathOptions options;
    options.type = PathType::CatmullRom;
    for (int round = 0; round < 3; ++round) {  // later rounds run on reused states
        a.SetPosition({0, 0, 0});
        b.SetPosition({0, 0, 0});
        const Vector3 toA[] = {{1, 1, 0}, {2, 0, 0}};
        DOPath(a, std::span<const Vector3>(toA), 0.5f, options);
        rt.Tick(0.1f);
        const Vector3 toB[] = {{-1, 5, 0}, {-3, 7, 0}, {-6, 6, 0}};
        DOPath(b, std::span<const Vector3>(toB), 0.5f, options);
        for (int i = 0; i < 12; ++i) rt.Tick(0.1f);
        EXPECT_NEAR(a.position().x, 2, 1e-4f);
        EXPECT_NEAR(a.position().y, 0, 1e-4f);
        EXPECT_NEAR(b.position().x, -6, 1e-4f);
        EXPECT_NEAR(b.position().y, 6, 1e-4f);
    }
}

}  // namespace
}  // namespace eng::tween
