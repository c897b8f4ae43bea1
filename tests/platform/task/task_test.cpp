/*
 * Checks the coroutine tasks: when they resume, how results, failures and cancellations reach
 * whoever awaits them, and what becomes of them when the Runtime goes. Time moves only when a test
 * calls Tick, so each expectation can name an exact frame. A task runs inside the call that
 * creates it until its first wait, then goes on in the tasks phase of a later frame, which comes
 * after the routine phase. Most helpers are small coroutines that write what happened and the
 * frame number into a Journal, so one comparison covers both order and time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"
#include "platform/task/tasks.h"

namespace {

using eng::CancellationToken;
using eng::CancellationTokenSource;
using eng::OperationCanceledException;
using eng::Routine;
using eng::Runtime;
using eng::Task;
using eng::TaskCompletionSource;
using eng::TaskStatus;

using Journal = std::vector<std::string>;

// Placed as a local in a coroutine, it reports when the coroutine's frame is destroyed, whether by
// finishing or by being dropped while suspended. The flag must outlive the coroutine.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Needs a live Runtime, because the result of Current() is dereferenced unchecked.
int Frame() { return Runtime::Current()->time().frameCount(); }

// Every test gets its own Runtime and manual clock. The default step of 0.25 is exact in binary,
// so sums have no rounding error: four ticks make exactly 1.0 seconds, and a one-second delay ends
// in frame 4 and not 5.
struct TaskTest : ::testing::Test {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(eng::RuntimeOptions{.clock = clock});

    void Tick(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
};

// ---- waits ----

enum class WaitKind { Delay, DelayRealtime, DelayFrame, Yield };

// Returns the frame in which the wait ended. amount means seconds for the two delays and a number
// of frames for DelayFrame; Yield ignores it.
Task<int> WaitThenFrame(WaitKind kind, float amount) {
    switch (kind) {
        case WaitKind::Delay: co_await eng::Delay(amount); break;
        case WaitKind::DelayRealtime: co_await eng::DelayRealtime(amount); break;
        case WaitKind::DelayFrame: co_await eng::DelayFrame(static_cast<int>(amount)); break;
        case WaitKind::Yield: co_await eng::Yield(); break;
    }
    co_return Frame();
}

struct WaitCase {
    const char* name;
    WaitKind kind;
    float amount;
    float timeScale;
    int doneAtFrame;  // -1: still pending after 12 frames
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskWaits : public TaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TaskWaits, ResumeInTheTasksPhaseOfTheRightFrame) {
    const WaitCase& wc = GetParam();
    // Has to come before the task is created, since that call already runs up to the wait.
    runtime->time().SetTimeScale(wc.timeScale);
    Task<int> t = WaitThenFrame(wc.kind, wc.amount);
    // Twelve ticks are 3 seconds, three times the longest delay in the table, so a task still
    // pending afterwards is taken as stuck on purpose.
    for (int i = 0; i < 12 && !t.IsCompleted(); ++i) Tick();
    if (wc.doneAtFrame < 0) {
        EXPECT_EQ(t.status(), TaskStatus::Pending);
        return;
    }
    ASSERT_EQ(t.status(), TaskStatus::Succeeded);
    // The value of a task is reached by awaiting it, so a small routine does that. The task is
    // finished, hence the routine completes inside Start. The lambda captures nothing and takes
    // parameters instead, because parameters are kept in the coroutine's frame while captures
    // would die with the temporary lambda.
    EXPECT_EQ(eng::Routines::Start([](Task<int> task, int want) -> Routine {
                  int got = co_await task;
                  EXPECT_EQ(got, want);
              }(std::move(t), wc.doneAtFrame))
                  .status(),
              eng::RoutineStatus::Completed);
}

// With steps of 0.25 a one-second delay ends in frame 4. At time scale 0 a Delay never ends, while
// DelayRealtime and DelayFrame go on. A delay of 0 seconds still costs one frame, but a DelayFrame
// of 0 does not wait at all and answers frame 0.
INSTANTIATE_TEST_SUITE_P(Kinds, TaskWaits,
                         ::testing::Values(WaitCase{"Delay", WaitKind::Delay, 1.0f, 1.0f, 4},
                                           WaitCase{"DelayPaused", WaitKind::Delay, 1.0f, 0.0f, -1},
                                           WaitCase{"DelayZero", WaitKind::Delay, 0.0f, 1.0f, 1},
                                           WaitCase{"DelayRealtimePaused", WaitKind::DelayRealtime, 1.0f, 0.0f, 4},
                                           WaitCase{"DelayFrame", WaitKind::DelayFrame, 3.0f, 0.0f, 3},
                                           WaitCase{"DelayFrameZero", WaitKind::DelayFrame, 0.0f, 1.0f, 0},
                                           WaitCase{"Yield", WaitKind::Yield, 0.0f, 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame numbers are 64 bits: a run past 2^31 frames keeps resuming frame waits.
TEST_F(TaskTest, FrameWaitsGoOnPastThirtyTwoBitFrameNumbers) {
    // This is 2147483645, so the first wait ends at 2147483647, the last 32-bit value, and the
    // other three lie beyond it.
    const std::int64_t start = std::numeric_limits<std::int32_t>::max() - 2;
    // Destroyed first because assigning alone would build the new Runtime while the old one still
    // exists.
    runtime.reset();
    runtime = std::make_unique<Runtime>(eng::RuntimeOptions{.clock = clock, .framesBefore = start});
    std::vector<std::int64_t> resumedAt;
    auto loop = [](std::vector<std::int64_t>* out) -> Task<> {
        for (int i = 0; i < 4; ++i) {
            co_await eng::DelayFrame(2);
            // Reads the counter directly, as Frame() would narrow it to int.
            out->push_back(Runtime::Current()->time().frameCount());
        }
    };
    Task<> t = loop(&resumedAt);
    Tick(8);
    EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{start + 2, start + 4, start + 6, start + 8}));
    EXPECT_TRUE(t.IsCompleted());
}

// what is taken by value: the argument is long gone when the task resumes, so the coroutine needs
// its own copy.
Task<> Note(Journal* j, std::string what) {
    co_await eng::Yield();
    j->push_back(what + " " + std::to_string(Frame()));
}

Routine NoteRoutine(Journal* j) {
    co_await eng::NextFrame();
    j->push_back("routine " + std::to_string(Frame()));
}

TEST_F(TaskTest, TasksRunAtOnceUpToTheirFirstWaitAndResumeAfterTheRoutinePhase) {
    Journal j;
    Task<> t = Note(&j, "task");
    // Started after the task and yet first in the journal, which shows that the phase decides the
    // order and not the start.
    eng::Routines::Start(NoteRoutine(&j));
    EXPECT_FALSE(t.IsCompleted());
    Tick();
    EXPECT_EQ(j, (Journal{"routine 1", "task 1"}));
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);
}

// ---- results, exceptions, finished tasks ----

Task<int> Fails(std::string message) {
    co_await eng::Yield();
    throw std::runtime_error(message);
}

Task<std::string> Catches(Journal* j) {
    try {
        // The throw happens a frame later inside Fails, is stored in its task and comes out of
        // this co_await, so an ordinary catch handles it.
        co_await Fails("inner broke");
    } catch (const std::runtime_error& e) {
        j->push_back(std::string("caught ") + e.what() + " at " + std::to_string(Frame()));
    }
    co_return "after";
}

TEST_F(TaskTest, AnExceptionReachesTheAwaiter) {
    eng::log::TestSink sink;
    Journal j;
    Task<std::string> t = Catches(&j);
    Tick();
    EXPECT_EQ(j, (Journal{"caught inner broke at 1"}));
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 0u);  // it was observed
}

// Never waits, so the task is finished by the time the call returns.
Task<int> Immediate(int v) { co_return v; }

// Awaits finished tasks of four origins: one that ended in an earlier frame, one that never
// waited, and two made complete from the start.
Task<> AwaitsFinished(Task<int>* finished, Journal* j) {
    j->push_back("before " + std::to_string(Frame()));
    int a = co_await *finished;
    int b = co_await Immediate(5);
    int c = co_await Task<int>::FromResult(7);
    co_await Task<>::Completed();
    j->push_back("after " + std::to_string(a + b + c) + " " + std::to_string(Frame()));
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesInTheSameFrame) {
    Journal j;
    Task<int> finished = WaitThenFrame(WaitKind::Yield, 0);
    Tick(2);
    ASSERT_TRUE(finished.IsCompleted());
    Task<> t = AwaitsFinished(&finished, &j);
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);  // inside the call: no frame went by
    // 1 + 5 + 7 = 13: the first task yielded once and so holds frame 1, although two frames had
    // passed when it was awaited.
    EXPECT_EQ(j, (Journal{"before 2", "after 13 2"}));
}

Task<> AwaitTwice(Task<int>* shared, Journal* j) {
    try {
        // Taken through a pointer so that two coroutines can await the same task. The refusal is
        // thrown here, into the second one.
        co_await *shared;
    } catch (const std::logic_error& e) {
        j->push_back("second awaiter refused");
    }
}

TEST_F(TaskTest, OnlyOneCoroutineAwaitsATaskAtATime) {
    Journal j;
    Task<int> pending = WaitThenFrame(WaitKind::Yield, 0);
    Task<> first = AwaitTwice(&pending, &j);
    Task<> second = AwaitTwice(&pending, &j);
    // The second is refused at once, without a Tick, and the first one's wait is undisturbed.
    EXPECT_EQ(j, (Journal{"second awaiter refused"}));
    Tick();
    EXPECT_EQ(first.status(), TaskStatus::Succeeded);
}

// ---- WhenAll ----

Task<int> After(float seconds, int value) {
    co_await eng::Delay(seconds);
    co_return value;
}

Task<> FailsAfter(float seconds, std::string message) {
    co_await eng::Delay(seconds);
    throw std::runtime_error(message);
}

// 100 seconds would take 400 ticks, so with a canceled token this ends by the token and not by
// time.
Task<> Canceled(CancellationToken token) { co_await eng::Delay(100, token); }

Task<> VoidAfter(float seconds, int* ended) {
    co_await eng::Delay(seconds);
    ++*ended;
}

TEST_F(TaskTest, WhenAllEndsWithTheSlowestAndKeepsTheOrder) {
    std::vector<Task<int>> list;
    list.push_back(After(0.75f, 1));
    list.push_back(After(0.25f, 2));
    list.push_back(After(0.5f, 3));
    Task<std::vector<int>> all = eng::WhenAll(std::move(list));
    Task<std::tuple<int, int>> pair = eng::WhenAll(After(0.5f, 10), After(0.25f, 20));
    int ended = 0;
    Task<> voids = eng::WhenAll(VoidAfter(0.25f, &ended), VoidAfter(0.5f, &ended));
    // Half a second: enough for the pair and the voids, whose slowest part takes 0.5, but not for
    // the list, which holds a 0.75.
    Tick(2);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(voids.IsCompleted());
    EXPECT_TRUE(pair.IsCompleted());
    EXPECT_FALSE(all.IsCompleted());
    Tick();
    ASSERT_TRUE(all.IsCompleted());
    auto check = [](Task<std::vector<int>> a, Task<std::tuple<int, int>> p) -> Routine {
        std::vector<int> values = co_await a;
        std::tuple<int, int> both = co_await p;
        // The tasks ended in the order 2, 3, 1; the results keep the order in which the tasks were
        // passed.
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(both, std::make_tuple(10, 20));
    };
    EXPECT_EQ(eng::Routines::Start(check(std::move(all), std::move(pair))).status(), eng::RoutineStatus::Completed);
    // With nothing to wait for it is complete from the start; otherwise its awaiter would never
    // resume.
    EXPECT_TRUE(eng::WhenAll(std::vector<Task<int>>{}).IsCompleted());
}

// Records how a combined task ended and in which frame, keeping a cancellation apart from other
// exceptions.
Task<> ExpectFailure(Task<> all, Journal* j) {
    try {
        co_await all;
    } catch (const OperationCanceledException&) {
        j->push_back("canceled at " + std::to_string(Frame()));
    } catch (const std::exception& e) {
        j->push_back(std::string(e.what()) + " at " + std::to_string(Frame()));
    }
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFailureElseTheCancellation) {
    Journal j;
    int ended = 0;
    CancellationTokenSource cts;
    cts.Cancel();
    Task<> failing = ExpectFailure(
        eng::WhenAll(Canceled(cts.Token()), VoidAfter(0.5f, &ended), FailsAfter(0.25f, "second"), FailsAfter(0.5f, "third")),
        &j);
    Task<> canceled = ExpectFailure(eng::WhenAll(Canceled(cts.Token()), VoidAfter(0.25f, &ended)), &j);
    Tick(2);
    // Both counting tasks ran to their end, so a failure or a cancellation beside them stops
    // nobody.
    EXPECT_EQ(ended, 2);
    // The first group lasts until its slowest member at 0.5 seconds, frame 2. It then reports
    // "second", which failed in frame 1, ahead of "third", and passes over the cancellation that
    // came before both. The other group has no failure, so it reports the cancellation when its
    // slowest ends in frame 1.
    EXPECT_EQ(j, (Journal{"canceled at 1", "second at 2"}));
}

// ---- cancellation ----

Task<> CancelableDelay(CancellationToken token, Journal* j, bool* destroyed) {
    Guard g{destroyed};
    try {
        co_await eng::Delay(10, token);
        j->push_back("delay ended");
    } catch (const OperationCanceledException&) {
        j->push_back("canceled at " + std::to_string(Frame()));
        // Rethrown so that the task ends Canceled; swallowed here, it would end Succeeded.
        throw;
    }
}

TEST_F(TaskTest, ACanceledDelayThrowsOperationCanceledAndTheTaskEndsCanceled) {
    eng::log::TestSink sink;
    Journal j;
    bool destroyed = false;
    CancellationTokenSource cts;
    int callbacks = 0;
    auto registration = cts.Token().Register([&] { ++callbacks; });
    // Adds 100, so if the disposed callback still ran, the count could not be 1.
    auto dropped = cts.Token().Register([&] { callbacks += 100; });
    dropped.Dispose();
    Task<> t = CancelableDelay(cts.Token(), &j, &destroyed);
    Tick(2);
    EXPECT_TRUE(j.empty());
    // Callbacks run inside this call, but the waiting task does not: it throws in the next tasks
    // phase, which is why the journal says frame 3 and not 2.
    cts.Cancel();
    EXPECT_EQ(callbacks, 1);
    Tick();
    EXPECT_EQ(j, (Journal{"canceled at 3"}));
    EXPECT_EQ(t.status(), TaskStatus::Canceled);
    EXPECT_TRUE(destroyed);
    cts.Cancel();  // again: nothing
    EXPECT_EQ(callbacks, 1);
    int late = 0;
    auto r = cts.Token().Register([&] { ++late; });  // already canceled: runs at once
    EXPECT_EQ(late, 1);

    j.clear();
    destroyed = false;
    Task<> already = CancelableDelay(cts.Token(), &j, &destroyed);  // canceled before the await
    EXPECT_EQ(already.status(), TaskStatus::Canceled);
    // Still frame 3: with a token canceled beforehand the delay throws without waiting for a tick.
    EXPECT_EQ(j, (Journal{"canceled at 3"}));
    already.Forget();
    t.Forget();
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 0u);  // a cancellation is not a failure
}

// The lambda copies the pointer, not the flag, so each check sees the current value. The flag has
// to outlive the wait.
Task<> UntilFlag(const bool* flag, CancellationToken token, Journal* j) {
    co_await eng::WaitUntil([flag] { return *flag; }, token);
    j->push_back("flag at " + std::to_string(Frame()));
}

TEST_F(TaskTest, WaitUntilChecksEachFrameAndHonoursItsToken) {
    Journal j;
    bool flag = false;
    CancellationTokenSource cts;
    Task<> waits = UntilFlag(&flag, {}, &j);
    Task<> gives_up = UntilFlag(&flag, cts.Token(), &j);
    Tick(2);
    // The tick after this ends only the task that carries the token. The other goes on waiting and
    // sees the flag, set after frame 3, in frame 4.
    cts.Cancel();
    Tick();
    EXPECT_EQ(gives_up.status(), TaskStatus::Canceled);
    flag = true;
    Tick();
    EXPECT_EQ(j, (Journal{"flag at 4"}));
    EXPECT_EQ(waits.status(), TaskStatus::Succeeded);
    gives_up.Forget();
}

// ---- completion sources ----

Task<int> AwaitSource(Task<int> task, Journal* j) {
    // Turns each of the three possible endings into a journal line. After a failure or a
    // cancellation the task still succeeds, with -1.
    try {
        int v = co_await task;
        j->push_back("got " + std::to_string(v));
        co_return v;
    } catch (const OperationCanceledException& e) {
        j->push_back(std::string("canceled: ") + e.what());
    } catch (const std::exception& e) {
        j->push_back(std::string("failed: ") + e.what());
    }
    co_return -1;
}

TEST_F(TaskTest, ACompletionSourceResumesItsAwaiterInsideSetResult) {
    Journal j;
    TaskCompletionSource<int> tcs;
    Task<int> t = AwaitSource(tcs.Task(), &j);
    EXPECT_TRUE(j.empty());
    // The awaiter's code runs before SetResult returns, with no tick between, so a caller must be
    // ready for it to act right here.
    tcs.SetResult(42);
    EXPECT_EQ(j, (Journal{"got 42"}));
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);
    // A source completes once. The Try form answers false the second time, the plain one throws.
    EXPECT_FALSE(tcs.TrySetResult(1));
    EXPECT_THROW(tcs.SetCanceled(), std::logic_error);
    // Completed already: a new awaiter continues at once.
    AwaitSource(tcs.Task(), &j).Forget();
    EXPECT_EQ(j, (Journal{"got 42", "got 42"}));
}

TEST_F(TaskTest, ACompletionSourceCarriesFailuresAndCancellations) {
    Journal j;
    TaskCompletionSource<int> failing, canceled;
    // Both tasks go on waiting after Forget; nobody holds them, yet they still write to the
    // journal below.
    AwaitSource(failing.Task(), &j).Forget();
    AwaitSource(canceled.Task(), &j).Forget();
    failing.SetException(std::make_exception_ptr(std::runtime_error("no reply")));
    canceled.SetCanceled();
    EXPECT_EQ(j, (Journal{"failed: no reply", "canceled: the operation was canceled"}));
    TaskCompletionSource<> plain;
    Task<> t = plain.Task();
    plain.SetResult();
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);
    // A null exception is refused for its argument, although this source is complete already.
    EXPECT_THROW(plain.SetException(nullptr), std::invalid_argument);
}

TEST_F(TaskTest, ADestroyedCompletionSourceCancelsItsTaskInTheNextTasksPhase) {
    Journal j;
    auto tcs = std::make_unique<TaskCompletionSource<int>>();
    Task<int> t = AwaitSource(tcs->Task(), &j);
    // Nobody can complete the source any more, so its awaiter would wait forever. The cancellation
    // is put off to the next tick, which keeps the awaiter's code from running inside a
    // destructor.
    tcs.reset();
    EXPECT_TRUE(j.empty());  // not inside the destructor
    Tick();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_NE(j[0].find("canceled: the completion source was destroyed"), std::string::npos);
}

// ---- Forget ----

Task<> FailsLater(std::string message) {
    co_await eng::Yield();
    throw std::runtime_error(message);
}

TEST_F(TaskTest, AForgottenOrDroppedTaskLogsItsFailure) {
    eng::log::TestSink sink;
    FailsLater("forgotten failure").Forget();
    { Task<> dropped = FailsLater("dropped failure"); }
    // This task has failed already, so Forget logs it at once, while the other two only fail after
    // their Yield in the next frame.
    Task<int>::FromException(std::make_exception_ptr(std::runtime_error("failed at once"))).Forget();
    EXPECT_TRUE(sink.Contains("failed at once"));
    EXPECT_FALSE(sink.Contains("forgotten failure"));
    Tick();
    EXPECT_TRUE(sink.Contains("forgotten failure"));
    EXPECT_TRUE(sink.Contains("dropped failure"));
    // One entry for each of the three failures: none is lost and none is logged twice.
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 3u);
}

// ---- first value of a stream ----

// The smallest stream: subscribers get each value; a subscription unsubscribes when dropped.
class TestStream {
public:
    using value_type = int;
    // Ends its subscription when it dies. It can be moved but not copied, because with two owners
    // the first to go would cut off the other. It keeps a bare pointer, so the stream must outlive
    // it.
    class Subscription {
    public:
        Subscription(TestStream* s, int id) : stream_(s), id_(id) {}
        // Empties the source, whose destructor then finds no stream and leaves the subscriber in
        // place.
        Subscription(Subscription&& o) noexcept : stream_(std::exchange(o.stream_, nullptr)), id_(o.id_) {}
        Subscription(const Subscription&) = delete;
        ~Subscription() {
            // Removes by id and not by position, since positions shift as other subscribers leave.
            if (stream_) std::erase_if(stream_->subs_, [this](auto& s) { return s.first == id_; });
        }

    private:
        TestStream* stream_;
        int id_;
    };

    Subscription Subscribe(std::function<void(const int&)> fn) {
        subs_.emplace_back(++next_, std::move(fn));
        // Calls the new subscriber before Subscribe has returned, so the receiver must cope with a
        // value arriving when it does not hold its Subscription yet.
        if (current_) subs_.back().second(*current_);
        return Subscription(this, next_);
    }
    void Emit(int v) {
        auto subs = subs_;  // subscribers may drop out while being called
        for (auto& [id, fn] : subs) fn(v);
    }
    // Only later subscribers see this value: it notifies nobody, and Emit does not change it.
    void SetCurrent(int v) { current_ = v; }
    size_t subscribers() const { return subs_.size(); }

private:
    std::vector<std::pair<int, std::function<void(const int&)>>> subs_;
    std::optional<int> current_;
    int next_ = 0;
};

// Packs value and frame into one number: a 4 received in frame 2 gives 42.
Task<int> First(TestStream* stream, CancellationToken token) {
    int v = co_await eng::FirstValue(*stream, token);
    co_return v * 10 + Frame();
}

TEST_F(TaskTest, AwaitingTheFirstValueOfAStream) {
    TestStream stream;
    Task<int> t = First(&stream, {});
    // The subscription is made inside the call to First, so a value emitted before the next tick
    // is not missed.
    EXPECT_EQ(stream.subscribers(), 1u);
    Tick();
    stream.Emit(4);
    stream.Emit(5);  // only the first counts
    // The value is held until the tasks phase, so the awaiter cannot run, or change the stream, in
    // the middle of Emit.
    EXPECT_FALSE(t.IsCompleted());  // never inside the stream's call
    Tick();
    ASSERT_EQ(t.status(), TaskStatus::Succeeded);
    EXPECT_EQ(stream.subscribers(), 0u);
    auto value = [](Task<int> task) -> Routine {
        int v = co_await task;
        EXPECT_EQ(v, 42);
    };
    eng::Routines::Start(value(std::move(t)));

    TestStream property;
    property.SetCurrent(7);
    Task<int> at_once = First(&property, {});
    // The current value arrives during Subscribe, so the task finishes without a tick and leaves
    // no subscriber behind.
    EXPECT_EQ(at_once.status(), TaskStatus::Succeeded);
    EXPECT_EQ(property.subscribers(), 0u);

    CancellationTokenSource cts;
    Task<int> given_up = First(&stream, cts.Token());
    cts.Cancel();
    Tick();
    EXPECT_EQ(given_up.status(), TaskStatus::Canceled);
    // Giving up has to unsubscribe as well, or the stream would go on calling into a wait that has
    // ended.
    EXPECT_EQ(stream.subscribers(), 0u);
    given_up.Forget();
}

// ---- routines and operations ----

class Op : public eng::AsyncOperation {
public:
    // Lets a test end the operation at a moment of its choosing.
    void Finish() { Complete(); }
};

// Waits n frames, then ends normally or by throwing.
Routine Frames(int n, bool fail) {
    for (int i = 0; i < n; ++i) co_await eng::NextFrame();
    if (fail) throw std::runtime_error("routine broke");
}

Task<> AwaitsRoutinesAndOps(std::shared_ptr<Op> op, Journal* j) {
    co_await Frames(2, false);
    j->push_back("routine done " + std::to_string(Frame()));
    // Awaiting an operation gives back the same pointer, so its result can be read from it
    // directly.
    std::shared_ptr<Op> got = co_await op;
    j->push_back(std::string(got == op ? "op" : "?") + " done " + std::to_string(Frame()));
    try {
        co_await Frames(1, true);
    } catch (const std::runtime_error& e) {
        j->push_back(e.what());
    }
    eng::Coroutine forever = eng::Routines::Start(Frames(1000, false));
    // Stopped before its first resume. Awaiting it afterwards must end in a cancellation, as a
    // stopped routine never completes.
    eng::Routines::Global().StopCoroutine(forever);
    try {
        co_await forever;
    } catch (const OperationCanceledException&) {
        j->push_back("stopped routine cancels");
    }
    CancellationTokenSource cts;
    cts.Cancel();
    try {
        // Nothing ever finishes this operation, so the token alone can end the wait.
        co_await eng::WithCancellation(std::make_shared<Op>(), cts.Token());
    } catch (const OperationCanceledException&) {
        j->push_back("operation given up");
    }
}

TEST_F(TaskTest, ATaskAwaitsRoutinesAndOperations) {
    eng::log::TestSink sink;
    Journal j;
    auto op = std::make_shared<Op>();
    Task<> t = AwaitsRoutinesAndOps(op, &j);
    Tick(3);
    // The third tick adds nothing, because the task is now waiting for the operation.
    EXPECT_EQ(j, (Journal{"routine done 2"}));
    op->Finish();
    Tick(2);
    // The operation is seen in frame 4. The failing routine then takes one more frame, and the
    // last two waits end without needing another, so two ticks cover all four lines.
    EXPECT_EQ(j, (Journal{"routine done 2", "op done 4", "routine broke", "stopped routine cancels",
                         "operation given up"}));
    EXPECT_EQ(t.status(), TaskStatus::Succeeded);
    EXPECT_TRUE(sink.Contains("routine broke"));  // routines log their own failures
}

Routine RoutineAwaitsTask(Task<int> task, Journal* j) {
    int v = co_await task;
    j->push_back("task gave " + std::to_string(v) + " at " + std::to_string(Frame()));
}

TEST_F(TaskTest, ARoutineAwaitsATask) {
    Journal j;
    // Half a second is two ticks, but a routine resumes in the routine phase, which in frame 2 is
    // already over when the task ends. It gets the value in frame 3.
    eng::Routines::Start(RoutineAwaitsTask(After(0.5f, 9), &j));
    Tick(2);  // the task ends in frame 2's tasks phase, after the routine phase
    EXPECT_TRUE(j.empty());
    Tick();
    EXPECT_EQ(j, (Journal{"task gave 9 at 3"}));
}

// ---- the Runtime going ----

Task<int> Inner(bool* destroyed, int* resumes) {
    // The guard exists before the wait, so destroying the suspended coroutine sets the flag, while
    // resumes would count any code run past the wait.
    Guard g{destroyed};
    co_await eng::Delay(100);
    ++*resumes;
    co_return 1;
}

// Holds the inner task in its own frame, which makes the pair a chain that has to be taken down
// together.
Task<> Outer(bool* destroyed, bool* innerDestroyed, int* resumes) {
    Guard g{destroyed};
    co_await Inner(innerDestroyed, resumes);
    ++*resumes;
}

Task<> OnSource(Task<int> task, bool* destroyed, int* resumes) {
    Guard g{destroyed};
    co_await task;
    ++*resumes;
}

Task<> OnStream(TestStream* stream, bool* destroyed, int* resumes) {
    Guard g{destroyed};
    co_await eng::FirstValue(*stream);
    ++*resumes;
}

TEST_F(TaskTest, TasksPendingWhenTheRuntimeGoesAreDestroyedWithoutResuming) {
    bool outer = false, inner = false, onSource = false, onStream = false;
    int resumes = 0;
    TaskCompletionSource<int> tcs;  // outlives the run
    TestStream stream;
    Task<> held = Outer(&outer, &inner, &resumes);
    OnSource(tcs.Task(), &onSource, &resumes).Forget();
    OnStream(&stream, &onStream, &resumes).Forget();
    Tick(2);
    // Outer and the Inner it awaits count separately; the other two are the forgotten tasks.
    EXPECT_EQ(runtime->Service<eng::TaskScheduler>().pendingCount(), 4u);
    // The coroutines are destroyed where they are suspended: their locals are cleaned up, but no
    // line after a wait runs.
    runtime.reset();
    EXPECT_TRUE(outer);
    EXPECT_TRUE(inner);
    EXPECT_TRUE(onSource);
    EXPECT_TRUE(onStream);
    EXPECT_EQ(stream.subscribers(), 0u);
    // The handle held here stays usable after the Runtime is gone and tells its holder that the
    // task will not finish.
    EXPECT_EQ(held.status(), TaskStatus::Canceled);
    tcs.SetResult(3);  // its awaiter is gone: nothing to resume
    EXPECT_EQ(resumes, 0);
}

TEST_F(TaskTest, WithoutARuntimeATaskRunsUntilItNeedsAFrame) {
    runtime.reset();
    Task<int> done = Immediate(3);
    EXPECT_EQ(done.status(), TaskStatus::Succeeded);
    eng::log::TestSink sink;
    Task<int> needs = WaitThenFrame(WaitKind::Yield, 0);
    // Yield has no frame to wait for, so it fails inside the call and the task ends Faulted
    // instead of hanging.
    EXPECT_EQ(needs.status(), TaskStatus::Faulted);
    needs.Forget();
    EXPECT_TRUE(sink.Contains("without a Runtime"));
}

}  // namespace
