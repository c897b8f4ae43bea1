// Widget frame costs: a 1,000-item carousel scrolling and snapping, 200 easing gauges and
// 50 gliding pagers. Counters: ns per item per frame and allocations per steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "foundation/ui/carousel.h"
#include "foundation/ui/gauge.h"
#include "foundation/ui/scroll_snap.h"
#include "platform/core/core.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/dotween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"

namespace {

using namespace eng;
using namespace eng::ui;
constexpr float kDt = 1.0f / 60;

// A fresh clock is made on each call, so no two benchmark runs share one.
RuntimeOptions BenchOptions() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

// The items are those of one frame, not of the whole run, because the invariant rate multiplies
// them by the iteration count itself. With 200 items and a 100 us frame the rate is 2,000,000
// items per second; inverted, that is 0.0000005 s, printed as 500n.
void Report(benchmark::State& state, double items, long long allocsBefore, long long frames) {
    state.counters["ns_per_item"] = benchmark::Counter(
        items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Call this straight after the timed loop, since whatever is allocated in between is charged
    // to the frames. The divisor falls back to 1 when the loop ran no frame.
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
}

// Binding a cell costs a single store, so the time measured is that of the carousel and list
// rather than of cell content.
class BenchCell : public Brevik::Common::CarouselCell<int> {
  public:
    // Declaring the copy constructor suppresses the implicit default one, so both are written out.
    BenchCell() = default;
    BenchCell(const BenchCell&) = default;
    void UpdateContent(const int& item) override { shown = item; }
    int shown = 0;
};

// A 1,000-item horizontal carousel, 1,000 x 300 with 200-pixel cells: every 30 frames it
// selects the item 7 further on (a timed jump), and between jumps it is flung and snaps.
void BM_CarouselScrollAndSnap(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    GameObject* cellBase = GameObject::CreateUI("cell");
    cellBase->rectTransform()->SetSizeDelta({200, 300});
    cellBase->AddComponent<Image>();
    cellBase->AddComponent<BenchCell>();
    GameObject* view = GameObject::CreateUI("carousel");
    view->rectTransform()->SetSizeDelta({1000, 300});
    GameObject* content = GameObject::CreateUI("content", view->transform());
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->rectTransform());
    scroll->SetVertical(false);
    auto* list = view->AddComponent<ListView>();
    list->SetScrollDirection(ListView::ScrollDirection::Horizontal);
    list->SetSnapping(true);
    list->SetLoop(true);
    auto* carousel = view->AddComponent<Brevik::Common::Carousel<int, BenchCell>>();
    carousel->SetCellBase(cellBase);
    carousel->SetScroller(list);
    std::vector<int> items(1000);
    for (int i = 0; i < 1000; ++i) items[i] = i;
    carousel->UpdateData(items, 0, true);
    // One simulated second passes before the baseline is read, which keeps the allocations of
    // setup and first layout out of the per-frame figure.
    for (int i = 0; i < 60; ++i) runtime.Tick(kDt);

    const long long before = gAllocations.load();
    long long frames = 0, shown = 0;
    for (auto _ : state) {
        // Jumps fall on frames 0, 30, 60 and flings on 15, 45, 75, so each has a quarter of a
        // second before the other interrupts it.
        if (frames % 30 == 0)
            carousel->SelectNextCell();
        else if (frames % 30 == 15)
            scroll->SetVelocity({-2500, 0});
        runtime.Tick(kDt);
        // The number of active cells can differ from frame to frame, so it is summed here and
        // averaged for the report: frames of 5 and 7 cells count as 6 items.
        shown += list->activeCellCount();
        ++frames;
    }
    Report(state, static_cast<double>(shown) / static_cast<double>(frames ? frames : 1), before,
           frames);
}
// The unit affects only the printed frame time; the counters keep their own scale.
BENCHMARK(BM_CarouselScrollAndSnap)->Unit(benchmark::kMicrosecond);

// 200 gauges, each given a new target every 20 frames (0.25 s changes).
void BM_GaugesEasing(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    constexpr int kGauges = 200;
    std::vector<Brevik::Utility::Gauge*> gauges;
    for (int i = 0; i < kGauges; ++i) {
        GameObject* box = GameObject::CreateUI("gauge");
        box->rectTransform()->SetSizeDelta({200, 20});
        GameObject* bar = GameObject::CreateUI("bar", box->transform());
        bar->AddComponent<Image>();
        auto* g = box->AddComponent<Brevik::Utility::Gauge>();
        g->SetEase(tween::Ease::OutQuad, 0.25f);
        g->SetParts(box->rectTransform(), bar->rectTransform());
        g->Initialize(0, 1, 0);
        gauges.push_back(g);
    }
    runtime.Tick(kDt);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        // Targets run from 0.0 to 0.9 and are offset by the gauge's index: at frame 40 gauge 13
        // gets (2 + 13) % 10 = 5, so 0.5. A 0.25 s ease takes 15 of the 20 frames, so the average
        // also includes frames at rest.
        if (frames % 20 == 0)
            for (int i = 0; i < kGauges; ++i)
                gauges[i]->SetValue(static_cast<float>((frames / 20 + i) % 10) / 10.0f);
        runtime.Tick(kDt);
        ++frames;
    }
    Report(state, kGauges, before, frames);
}
BENCHMARK(BM_GaugesEasing)->Unit(benchmark::kMicrosecond);

// 50 wrapping pagers of 6 cells, each stepped every 15 frames (200 ms glides).
void BM_PagersGliding(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    constexpr int kPagers = 50;
    std::vector<Brevik::Util::ScrollSnap*> pagers;
    for (int i = 0; i < kPagers; ++i) {
        GameObject* view = GameObject::CreateUI("pager");
        view->rectTransform()->SetSizeDelta({200, 100});
        GameObject* content = GameObject::CreateUI("content", view->transform());
        content->AddComponent<GridLayoutGroup>()->SetCellSize({200, 100});
        for (int c = 0; c < 6; ++c) GameObject::CreateUI("cell", content->transform());
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content->rectTransform());
        scroll->SetVertical(false);
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        view->AddComponent<CanvasGroup>();
        auto* snap = view->AddComponent<Brevik::Util::ScrollSnap>();
        // A pager keeps stepping in one direction, so without wrapping its 6 cells would run out
        // after at most five steps and the later frames would measure no glide.
        snap->wrapAround = true;
        pagers.push_back(snap);
    }
    runtime.Tick(kDt);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        // A step comes every 0.25 s, longer than the 200 ms glide of about 12 frames, so one glide
        // can end before the next begins.
        if (frames % 15 == 0)
            for (int i = 0; i < kPagers; ++i) {
                // Odd pagers go forward and even ones back, 25 each, so both directions weigh
                // equally in the result.
                if (i % 2)
                    pagers[i]->SnapToNext();
                else
                    pagers[i]->SnapToPrev();
            }
        runtime.Tick(kDt);
        ++frames;
    }
    Report(state, kPagers, before, frames);
}
BENCHMARK(BM_PagersGliding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
