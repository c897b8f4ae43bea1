// A steady stream allocates nothing per value. Counted through the sanitizer's
// allocation hooks, so the check runs in the sanitizer build (the CI build).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "support/allocation_count.h"

namespace eng::rx {
namespace {

TEST(RxSteadyState, PushingThroughOperatorsAllocatesNothing) {
    if (!::testing::AllocationCount::Available())
        GTEST_SKIP() << "allocation counting needs the sanitizer build";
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

    long count = ::testing::AllocationCount::During([&] {
        for (int i = 0; i < 1000; ++i) {
            source.OnNext(i);
            other.OnNext(i);
            level.SetValue(i);
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace eng::rx
