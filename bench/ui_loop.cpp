// UI frame costs: 500 laid-out widgets (steady frames, a full layout pass, a frame with
// one change) and a 1,000-row recycled list scrolling. Counters are ns per item per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/core.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/vertical_layout_group.h"

#include "bench/alloc_counter.h"

namespace {

using namespace eng;
using namespace eng::ui;

constexpr int kRows = 50;
constexpr int kColumns = 10;
constexpr int kWidgets = kRows * kColumns;
constexpr float kDt = 1.0f / 60;

RuntimeOptions BenchOptions() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

// A column of 50 rows, each a row of 10 images with preferred sizes: 500 widgets.
struct Panel {
    GameObject* root = nullptr;
    LayoutElement* first = nullptr;
};

Panel MakePanel() {
    Panel p;
    p.root = GameObject::CreateUI("panel");
    p.root->rectTransform()->SetSizeDelta({1000, 2000});
    auto* column = p.root->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildForceExpandHeight(false);
    for (int r = 0; r < kRows; ++r) {
        GameObject* row = GameObject::CreateUI("row", p.root->transform());
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(2);
        h->SetPadding({4, 4, 2, 2});
        for (int c = 0; c < kColumns; ++c) {
            GameObject* w = GameObject::CreateUI("w", row->transform());
            w->AddComponent<Image>();
            auto* e = w->AddComponent<LayoutElement>();
            e->SetPreferredWidth(40.0f + static_cast<float>(c));
            e->SetPreferredHeight(30);
            if (!p.first) p.first = e;
        }
    }
    return p;
}

void PerWidget(benchmark::State& state, long long allocsBefore, long long frames) {
    state.counters["ns_per_widget"] = benchmark::Counter(
        kWidgets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
}

// Whole frames where nothing changes: the layout pass only checks its watched groups.
void BM_UiLayoutSteadyFrame(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    MakePanel();
    for (int i = 0; i < 3; ++i) runtime.Tick(kDt);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Tick(kDt);
        ++frames;
    }
    PerWidget(state, before, frames);
}
BENCHMARK(BM_UiLayoutSteadyFrame)->Unit(benchmark::kMicrosecond);

// One full layout of the 500 widgets (inputs and rectangles, both axes).
void BM_UiLayoutFullRebuild(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    Panel p = MakePanel();
    runtime.Tick(kDt);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(p.root->rectTransform());
        ++frames;
    }
    PerWidget(state, before, frames);
}
BENCHMARK(BM_UiLayoutFullRebuild)->Unit(benchmark::kMicrosecond);

// Whole frames with one size change each: the change marks the panel, which is rebuilt.
void BM_UiLayoutFrameWithChange(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    Panel p = MakePanel();
    runtime.Tick(kDt);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        p.first->SetPreferredWidth(40.0f + static_cast<float>(frames % 2));
        runtime.Tick(kDt);
        ++frames;
    }
    PerWidget(state, before, frames);
}
BENCHMARK(BM_UiLayoutFrameWithChange)->Unit(benchmark::kMicrosecond);

// ===== Recycled list =====================================================================

class BenchCell : public ListViewCell {
  public:
    BenchCell() = default;
    BenchCell(const BenchCell&) = default;
    int shown = -1;
};

struct BenchRows : IListViewDataSource {
    BenchCell* cellTemplate = nullptr;
    int GetNumberOfCells(ListView&) override { return 1000; }
    float GetCellViewSize(ListView&, int i) override {
        return 60.0f + static_cast<float>(i % 3) * 10;
    }
    ListViewCell* GetCellView(ListView& list, int dataIndex, int) override {
        auto* c = static_cast<BenchCell*>(list.GetCellView(cellTemplate));
        c->shown = dataIndex;
        return c;
    }
};

// A 1,000-row list, 800 high, flung continuously (through the ScrollRect's inertia) and
// sent back to the top at the end. ns_per_item: the frame over the cells shown.
void BM_UiListScrollFrame(benchmark::State& state) {
    Runtime runtime(BenchOptions());
    GameObject* templateObject = GameObject::CreateUI("cell");
    templateObject->SetActive(false);
    templateObject->AddComponent<Image>();
    BenchRows rows;
    rows.cellTemplate = templateObject->AddComponent<BenchCell>();

    GameObject* view = GameObject::CreateUI("list");
    view->rectTransform()->SetSizeDelta({600, 800});
    GameObject* content = GameObject::CreateUI("content", view->transform());
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->rectTransform());
    auto* list = view->AddComponent<ListView>();
    list->SetLookAheadAfter(100);
    list->SetLookAheadBefore(100);
    list->SetDataSource(&rows);
    list->ReloadData();
    // One whole pass of the fling first: it makes the cells the fastest frames show.
    auto frame = [&] {
        if (list->normalizedScrollPosition() > 0.99f) list->SetScrollPosition(0);
        scroll->SetVelocity({0, 3000});
        runtime.Tick(kDt);
    };
    for (int i = 0; i < 3; ++i) runtime.Tick(kDt);
    while (list->normalizedScrollPosition() <= 0.99f) frame();
    frame();

    const long long before = gAllocations.load();
    long long frames = 0, shown = 0;
    for (auto _ : state) {
        frame();
        shown += list->activeCellCount();
        ++frames;
    }
    const long long allocations = gAllocations.load() - before;  // before the counters' own
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(shown) / static_cast<double>(frames ? frames : 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["items_per_frame"] =
        static_cast<double>(shown) / static_cast<double>(frames ? frames : 1);
    state.counters["cells_made"] = list->cellsCreated();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_UiListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
