// A steady stream allocates nothing per value. Counted through the sanitizer's
// allocation hooks, so the check runs in the sanitizer build (the CI build).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#define RX_COUNT_ALLOCATIONS 1
#endif

namespace eng::rx {
namespace {

#ifdef RX_COUNT_ALLOCATIONS
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void OnMalloc(const volatile void*, std::size_t) {
    if (tCounting) ++tAllocations;
}
void OnFree(const volatile void*) {}

bool HooksInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

template <class F>
long AllocationsDuring(F&& fn) {
    tAllocations = 0;
    tCounting = true;
    fn();
    tCounting = false;
    return tAllocations;
}
#endif

TEST(RxSteadyState, PushingThroughOperatorsAllocatesNothing) {
#ifndef RX_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs the sanitizer build";
#else
    ASSERT_TRUE(HooksInstalled());
    Subject<int> source, other;
    ReactiveProperty<int> level(0);
    long sum = 0;
    auto a = source.Where([](int v) { return v % 3 != 0; })
                 .Select([](int v) { return v * 2; })
                 .DistinctUntilChanged()
                 .Skip(1)
                 .Take(1 << 30)
                 .Merge(other)
                 .Subscribe([&](int v) { sum += v; });
    auto b =
        source.Buffer(3, 1).Subscribe([&](const std::vector<int>& list) { sum += list.back(); });
    auto c = level.TakeWhile([](int v) { return v >= 0; }).Subscribe([&](int v) { sum += v; });
    for (int i = 0; i < 10; ++i) source.OnNext(i);  // warm-up fills the buffer pool

    long count = AllocationsDuring([&] {
        for (int i = 0; i < 1000; ++i) {
            source.OnNext(i);
            other.OnNext(i);
            level.SetValue(i);
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_GT(sum, 0);
#endif
}

}  // namespace
}  // namespace eng::rx
