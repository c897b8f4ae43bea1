/*
 * Checks the stream operators by pushing values into a Subject and comparing what comes out. A
 * table covers the simple cases: each row wraps the source in a chain that ends in strings, Record
 * notes values, errors and completion as one ordered list, and the list is compared with the row.
 * The separate tests after it cover what such a list cannot show, such as the release of sources,
 * pushes and disposal from inside a handler, merging two sources, and chains subscribed more than
 * once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/subject.h"
#include "rx_test_util.h"

namespace eng::rx {
namespace {

using testing::Recorder;
using Events = std::vector<std::string>;

// Gives [1,2,3] for three items and [] for none, as the comma is put before every item but the
// first.
std::string Show(const std::vector<int>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
    return out + "]";
}

// Everything a stream of strings sends, in order: values, then "done" or "error: ...".
Events Record(const Observable<std::string>& stream, const std::function<void()>& drive) {
    Events events;
    auto sub = stream.Subscribe(
        [&](const std::string& v) { events.push_back(v); },
        [&](std::exception_ptr e) { events.push_back("error: " + ErrorMessage(e)); },
        [&] { events.push_back("done"); });
    drive();
    return events;
}

// A plain function with one signature can be passed to Select by name; std::to_string is
// overloaded and could not be deduced.
std::string Str(int v) {
    return std::to_string(v);
}

// One row: `build` turns the integer source into a stream of strings, so operators with different
// result types, such as lists from Buffer, fit into one table.
struct OperatorCase {
    const char* name;
    std::vector<int> input;
    std::function<Observable<std::string>(Observable<int>)> build;
    Events expected;
};

// Makes GoogleTest print the row's name instead of its bytes when a test fails.
void PrintTo(const OperatorCase& c, std::ostream* os) {
    *os << c.name;
}

class RxOperatorTable : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(RxOperatorTable, SendsTheExpectedEvents) {
    const OperatorCase& c = GetParam();
    Subject<int> source;
    Events events = Record(c.build(source), [&] {
        // The whole input and a completion are pushed even if the chain has ended early. Take(2)
        // on 1 to 5 must therefore ignore 3, 4, 5 and the source's own completion, or "done" would
        // appear twice.
        for (int v : c.input) source.OnNext(v);
        source.OnCompleted();
    });
    EXPECT_EQ(events, c.expected);
}

const std::vector<int> kOneToFive{1, 2, 3, 4, 5};

// Buffer(count, skip) opens a list every `skip` values and sends it once it holds `count`; on
// completion the unfinished lists follow, oldest first. With (3, 1) on 1 to 5 the end brings [4,5]
// and [5]. With (2, 3) lists open at 1 and 4, so 3 belongs to none and nothing is left over at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Operators, RxOperatorTable,
    ::testing::Values(
        OperatorCase{
            "Where",
            kOneToFive,
            [](Observable<int> s) { return s.Where([](int v) { return v % 2 == 1; }).Select(Str); },
            {"1", "3", "5", "done"}},
        OperatorCase{
            "Select",
            {1, 2},
            [](Observable<int> s) { return s.Select([](int v) { return "#" + Str(v * 10); }); },
            {"#10", "#20", "done"}},
        OperatorCase{"Take",
                     kOneToFive,
                     [](Observable<int> s) { return s.Take(2).Select(Str); },
                     {"1", "2", "done"}},
        OperatorCase{"TakeZero",
                     kOneToFive,
                     [](Observable<int> s) { return s.Take(0).Select(Str); },
                     {"done"}},
        OperatorCase{"Skip",
                     kOneToFive,
                     [](Observable<int> s) { return s.Skip(3).Select(Str); },
                     {"4", "5", "done"}},
        OperatorCase{
            "TakeWhile",
            {1, 2, 3, 1},
            [](Observable<int> s) { return s.TakeWhile([](int v) { return v < 3; }).Select(Str); },
            {"1", "2", "done"}},
        OperatorCase{"DistinctUntilChanged",
                     {1, 1, 2, 2, 2, 1, 3, 3},
                     [](Observable<int> s) { return s.DistinctUntilChanged().Select(Str); },
                     {"1", "2", "1", "3", "done"}},
        OperatorCase{"BufferSlidingThreeByOne",
                     kOneToFive,
                     [](Observable<int> s) { return s.Buffer(3, 1).Select(Show); },
                     {"[1,2,3]", "[2,3,4]", "[3,4,5]", "[4,5]", "[5]", "done"}},
        OperatorCase{"BufferTwoByTwo",
                     kOneToFive,
                     [](Observable<int> s) { return s.Buffer(2, 2).Select(Show); },
                     {"[1,2]", "[3,4]", "[5]", "done"}},
        OperatorCase{"BufferWithGaps",
                     kOneToFive,
                     [](Observable<int> s) { return s.Buffer(2, 3).Select(Show); },
                     {"[1,2]", "[4,5]", "done"}},
        OperatorCase{"BufferOfNothing",
                     {},
                     [](Observable<int> s) { return s.Buffer(2).Select(Show); },
                     {"done"}},
        OperatorCase{"First",
                     kOneToFive,
                     [](Observable<int> s) { return s.First().Select(Str); },
                     {"1", "done"}},
        OperatorCase{"FirstOfEmpty",
                     {},
                     [](Observable<int> s) { return s.First().Select(Str); },
                     {"error: the stream completed without a value"}},
        OperatorCase{"StartWith",
                     {1, 2},
                     [](Observable<int> s) { return s.StartWith(0).Select(Str); },
                     {"0", "1", "2", "done"}},
        OperatorCase{"Chain",
                     kOneToFive,
                     [](Observable<int> s) {
                         // Skip leaves 2, 3, 4, 5, Where removes 3, and Take ends the stream after
                         // 2 and 4, so 5 is never sent.
                         return s.Skip(1).Where([](int v) { return v != 3; }).Take(2).Select(Str);
                     },
                     {"2", "4", "done"}},
        OperatorCase{"SelectorThrows",
                     {1, 2, 3},
                     [](Observable<int> s) {
                         return s.Select([](int v) {
                             // The exception becomes the stream's error and does not reach the
                             // caller of OnNext. It is also final: the 3 and the completion that
                             // follow leave no entry.
                             if (v == 2) throw std::runtime_error("bad value");
                             return Str(v);
                         });
                     },
                     {"1", "error: bad value"}},
        OperatorCase{
            "PredicateThrows",
            {1, 2},
            [](Observable<int> s) {
                return s.Where([](int) -> bool { throw std::runtime_error("no"); }).Select(Str);
            },
            {"error: no"}}),
    [](const ::testing::TestParamInfo<OperatorCase>& info) {
        return std::string(info.param.name);
    });

TEST(RxOperators, TakeAndFirstReleaseTheirSourceWhenDone) {
    Subject<int> source;
    Recorder<int> take, first;
    auto a = take.Watch(source.Take(2));
    auto b = first.Watch(source.First());
    source.OnNext(1);
    source.OnNext(2);
    // Both handles are still alive here, so the operators themselves must have let go of the
    // source: First after 1, Take after 2.
    EXPECT_FALSE(source.HasObservers());
    EXPECT_EQ(take.completed, 1);
    EXPECT_EQ(first.completed, 1);
}

TEST(RxOperators, SelectorErrorReleasesTheSource) {
    Subject<int> source;
    Recorder<int> rec;
    // The explicit return type is needed because the lambda only throws and would otherwise be
    // deduced as void.
    auto sub = rec.Watch(source.Select([](int) -> int { throw std::runtime_error("x"); }));
    source.OnNext(1);
    EXPECT_EQ(rec.errors, 1);
    // The subscription ended through the error, not through its handle, which is still in scope.
    EXPECT_FALSE(source.HasObservers());
}

// A value pushed from inside the delivery of Take's last value is not taken.
TEST(RxOperators, TakeIgnoresValuesSentDuringItsLastDelivery) {
    Subject<int> source;
    std::vector<int> seen;
    int completed = 0;
    auto sub = source.Take(2).Subscribe(
        [&](int v) {
            seen.push_back(v);
            // This push arrives while Take is still handing on its second value. Take must already
            // regard its count as used up, or 3 would slip through before the completion is sent.
            if (v == 2) source.OnNext(3);
        },
        [&] { ++completed; });
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(completed, 1);
}

// An operator that sends several values for one input stops at once on dispose.
TEST(RxOperators, DisposeDuringABurstStopsTheBurst) {
    Subject<int> source;
    std::vector<std::string> seen;
    // Declared first so that the handler can dispose the subscription it runs in.
    Subscription sub;
    sub = source.Buffer(3, 1).Subscribe([&](const std::vector<int>& list) {
        seen.push_back(Show(list));
        sub.Dispose();
    });
    source.OnNext(1);
    // After two values the lists [1,2] and [2] are open, but neither has the three items it needs,
    // so nothing has been sent yet.
    source.OnNext(2);
    source.OnCompleted();  // would flush [1,2] and [2]
    EXPECT_EQ(seen, std::vector<std::string>{"[1,2]"});
}

TEST(RxOperators, BufferListsStayValidWhileTheSourceIsPushedFromInside) {
    Subject<int> source;
    std::vector<std::string> seen;
    auto sub = source.Buffer(2, 1).Subscribe([&](const std::vector<int>& list) {
        // Pushing 2 sends [1,2]; its handler pushes 10, which fills the open list [2] and sends
        // [2,10] in a nested call. That call records first, and the outer list must still read
        // [1,2] afterwards, so its storage may not be reused while the handler runs.
        if (list.front() == 1) source.OnNext(10);
        seen.push_back(Show(list));
    });
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"[2,10]", "[1,2]"}));
}

TEST(RxOperators, BufferRejectsCountOrSkipBelowOne) {
    Subject<int> source;
    // The arguments are checked when the operator is applied, so the call throws without any
    // subscriber.
    EXPECT_THROW((void)source.Buffer(0), std::invalid_argument);
    EXPECT_THROW((void)source.Buffer(2, 0), std::invalid_argument);
}

TEST(RxOperators, MergeInterleavesAndCompletesWhenAllHave) {
    Subject<int> a, b;
    Recorder<int> rec;
    auto sub = rec.Watch(Merge<int>(a, b));
    a.OnNext(1);
    b.OnNext(2);
    // The end of one source is held back: b can still send 3, and the merged stream completes only
    // when b does too.
    a.OnCompleted();
    b.OnNext(3);
    EXPECT_EQ(rec.completed, 0);
    b.OnCompleted();
    EXPECT_EQ(rec.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rec.completed, 1);
}

TEST(RxOperators, MergeErrorReleasesEverySource) {
    Subject<int> a, b;
    Recorder<int> rec;
    auto sub = rec.Watch(a.Merge(b));
    b.OnError(std::runtime_error("down"));
    // The error from b has already ended the merged stream and detached it from a, so this value
    // goes nowhere.
    a.OnNext(1);
    EXPECT_EQ(rec.errors, 1);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_FALSE(a.HasObservers());
}

TEST(RxOperators, AsUnitObservableAndCreate) {
    int subscribed = 0, disposed = 0;
    // The function passed to Create runs when someone subscribes, and the Subscription it returns
    // holds the clean-up to run on dispose.
    auto source = Observable<int>::Create([&](const std::shared_ptr<Observer<int>>& o) {
        ++subscribed;
        o->OnNext(7);
        return Subscription::Create([&] { ++disposed; });
    });
    int units = 0;
    {
        auto sub = source.AsUnitObservable().Subscribe([&] { ++units; });
        // The 7 is sent from inside Subscribe, so it is counted before the handle exists. Leaving
        // the block destroys the handle and runs the clean-up.
        EXPECT_EQ(units, 1);
    }
    EXPECT_EQ(subscribed, 1);
    EXPECT_EQ(disposed, 1);
}

// Each subscriber gets its own run of a cold chain.
TEST(RxOperators, ChainsAreColdAndReusable) {
    Subject<int> source;
    auto chain = source.Skip(1).Take(1);
    Recorder<int> a, b;
    auto subA = a.Watch(chain);
    source.OnNext(1);
    // The second run has its own skip and take counts: it starts after 1, skips 2 and takes 3,
    // while the first run skipped 1 and finished with 2.
    auto subB = b.Watch(chain);
    source.OnNext(2);
    source.OnNext(3);
    EXPECT_EQ(a.values, std::vector<int>{2});
    EXPECT_EQ(b.values, std::vector<int>{3});
}

TEST(RxOperators, DefaultObservableNeverSends) {
    // A default-constructed stream has no source. Subscribing to it, even through an operator, is
    // allowed and yields neither values nor an end.
    Observable<int> never;
    Recorder<int> rec;
    auto sub = rec.Watch(never.Select([](int v) { return v; }));
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(rec.completed, 0);
}

}  // namespace
}  // namespace eng::rx
