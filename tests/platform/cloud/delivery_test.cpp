// How answers reach the caller: worker thread, frame loop, latency, scripted faults and
// requests that never answer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "cloud_test_support.h"
#include "platform/runtime/runtime.h"

using namespace eng::cloud;
using cloudtest::PollUntil;
using cloudtest::SetNow;
using nlohmann::json;

namespace {

// Counts what the worker hands over before passing it on to the real executor.
struct CountingExecutor {
    // Guards handed alone. next is read without the lock, so it has to be set before a backend can
    // send work here.
    std::mutex mutex;
    std::condition_variable cv;
    int handed = 0;
    Executor next;

    // The returned function captures this, so the object must outlive the backend that uses it.
    // The test below declares it before the backend, and locals are destroyed in reverse order.
    Executor executor() {
        return [this](std::function<void()> work) {
            // Passing the work on comes before counting it: once WaitFor returns, the work is
            // already queued, and the next Tick is sure to find it. Counted first, a fast Tick
            // could run before the work arrived.
            next(std::move(work));
            {
                std::lock_guard lock(mutex);
                ++handed;
            }
            cv.notify_all();
        };
    }
    // count is a running total since construction, not a number of new arrivals, so a second wait
    // asks for 2. Work handed over earlier is noticed at once, and false means that five seconds
    // went by without reaching the total.
    bool WaitFor(int count) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return handed >= count; });
    }
};

}  // namespace

TEST(CloudDelivery, WorkerThreadAnswersOnAnotherThread) {
    cloudtest::ScratchFolder folder;
    LocalBackendOptions options;  // WorkerThread, no executor
    LocalBackend backend(folder.path(), options);
    // A promise accepts one value and set_value throws on a second one, so a doubled answer would
    // not pass unnoticed.
    std::promise<std::thread::id> answeredOn;
    backend.Auth().SignInAnonymously([&](const Result<User>& r) {
        EXPECT_TRUE(r.ok());
        answeredOn.set_value(std::this_thread::get_id());
    });
    // Taking the future after the request is fine: the promise has held the shared state since it
    // was built, so an answer that came first is still found.
    auto future = answeredOn.get_future();
    // Has to be an ASSERT, because get() below would block forever if no answer had come.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(CloudDelivery, WithTheFrameLoopExecutorCallbacksRunOnlyInTick) {
    cloudtest::ScratchFolder folder;
    eng::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(runtimeOptions);

    CountingExecutor counting;
    counting.next = FrameLoopExecutor(runtime);
    LocalBackendOptions options;
    options.delivery = Delivery::WorkerThread;
    options.executor = counting.executor();
    options.rules.writable = {"*"};
    LocalBackend backend(folder.path(), options);

    // Neither ranOn nor calls needs a lock, since the callback is expected to run inside Tick on
    // this same thread.
    std::thread::id ranOn;
    int calls = 0;
    backend.Auth().SignInAnonymously([&](const Result<User>& r) {
        EXPECT_TRUE(r.ok());
        ranOn = std::this_thread::get_id();
        ++calls;
    });
    // Waiting for the hand-over gives the next check its meaning: calls is 0 because the work is
    // parked in the runtime, not because the worker is late.
    ASSERT_TRUE(counting.WaitFor(1)) << "the worker never answered";
    EXPECT_EQ(calls, 0) << "a completion ran off the frame loop";
    EXPECT_TRUE(backend.Auth().isSignedIn()) << "the backend's own state changed already";

    runtime.Tick(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Listener notices take the same road.
    std::vector<std::string> added;
    // chat is still empty, so registering gives no notice. The running total then goes from 1 for
    // the sign-in to 2 for the notice of the write.
    auto reg = backend.Database().GetReference("chat").AddChildAddedListener(
        [&](const DataSnapshot& s) { added.push_back(s.key()); });
    backend.Database().GetReference("chat/1").SetValue("hi");
    ASSERT_TRUE(counting.WaitFor(2));  // the notice (the write has no call-back)
    EXPECT_TRUE(added.empty());
    runtime.Tick(1.0f / 60);
    EXPECT_EQ(added, std::vector<std::string>{"1"});
}

TEST(CloudDelivery, PolledLatencyFollowsTheCallersClock) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    // The backend takes its time from this clock, so the latency passes through Advance and not
    // through real waiting.
    auto options = cloudtest::Polled(&clock);
    options.latency = std::chrono::milliseconds(500);
    LocalBackend backend(folder.path(), options);
    bool signedIn = false;
    backend.Auth().SignInAnonymously([&](const Result<User>& r) { signedIn = r.ok(); });
    EXPECT_EQ(backend.Poll(), 0u);
    // 0.4 s is still short of the 0.5 s latency, so Poll delivers nothing and returns 0.
    clock.Advance(0.4);
    EXPECT_EQ(backend.Poll(), 0u);
    EXPECT_FALSE(signedIn);
    // 0.4 + 0.1 reaches 0.5 s exactly, and an answer is due at that moment, not only after it.
    // Poll then returns 1 for the one answer delivered.
    clock.Advance(0.1);
    EXPECT_EQ(backend.Poll(), 1u);
    EXPECT_TRUE(signedIn);
}

TEST(CloudDelivery, RequestsOfTheDatabaseAreAnsweredInOrder) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    LocalBackend backend(folder.path(), cloudtest::Polled(&clock));
    cloudtest::SignIn(backend);
    // The write is slow; the read sent after it must still see it.
    backend.AddFault({Operation::Write, "slot", FaultAction::Delay, {}, 3.0, 1});
    std::vector<std::string> order;
    auto ref = backend.Database().GetReference("slot/a");
    ref.SetValue(7, [&](const Error& e) { order.push_back(e.ok() ? "write" : "write failed"); });
    // No fault delays the read itself. If answers went out by their own due times it would
    // overtake the write and report the value from before it.
    ref.GetValue([&](const Result<DataSnapshot>& r) {
        order.push_back("read " + r.value.GetRawJsonValue());
    });
    backend.Poll();
    EXPECT_TRUE(order.empty());
    clock.Advance(3.0);
    // Both answers are awaited together; "read 7" then proves that the read was carried out after
    // the write, not merely reported after it.
    PollUntil(backend, [&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read 7"}));
}

TEST(CloudDelivery, ScriptedFailuresByPathPrefixAndOperation) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    cloudtest::SignIn(backend);
    // The -1 keeps this fault in force for any number of requests, which is why both writes below
    // it fail.
    backend.AddFault({Operation::Write, "pvp", FaultAction::Fail,
                      Error(ErrorCode::Disconnected, "scripted"), 0, -1});
    // An empty prefix matches any path, but the fault is for reads only. The writes in between
    // leave it unused, and so does AdminGet, as the first GetNow still meets it.
    backend.AddFault(
        {Operation::Read, "", FaultAction::Fail, Error(ErrorCode::Unavailable, "once"), 0, 1});

    EXPECT_EQ(SetNow(backend, "pvp/u1", 1).code(), ErrorCode::Disconnected);
    EXPECT_EQ(SetNow(backend, "pvp/u1/deep", 1).code(), ErrorCode::Disconnected);
    EXPECT_TRUE(SetNow(backend, "pvp2/u1", 1).ok()) << "prefixes match whole segments";
    EXPECT_TRUE(backend.AdminGet("pvp").is_null());

    auto ref = backend.Database().GetReference("pvp2/u1");
    EXPECT_EQ(cloudtest::GetNow(backend, ref).error.code(), ErrorCode::Unavailable);
    EXPECT_TRUE(cloudtest::GetNow(backend, ref).ok()) << "a fault with times = 1 is used up";

    // Needed to lift the pvp fault, which would never run out by itself.
    backend.ClearFaults();
    EXPECT_TRUE(SetNow(backend, "pvp/u1", 1).ok());
}

TEST(CloudDelivery, ARequestThatNeverAnswersIsSeenByTheCallersTimeLimit) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    LocalBackend backend(folder.path(), cloudtest::Polled(&clock));
    cloudtest::SignIn(backend);
    ASSERT_TRUE(backend.AdminSet("userinfo/dev1", {{"nick", "kim"}}).ok());
    backend.AddFault({Operation::Read, "userinfo", FaultAction::NeverAnswer, {}, 0, -1});

    // Shares the backend's clock, so one Advance moves both. Each is polled separately, and a
    // limit takes effect only in limits.Poll.
    TimeLimits limits(clock.fn());
    std::vector<Result<DataSnapshot>> answers;
    // Limit wraps the callback so that the answer or the timeout completes it, whichever is first.
    // The text passed along ends up in the timeout's message and tells which request was lost.
    backend.Database()
        .GetReference("userinfo/dev1")
        .GetValue(limits.Limit<DataSnapshot>(
            10.0, [&](const Result<DataSnapshot>& r) { answers.push_back(r); },
            "read of userinfo"));
    // Nine steps of one second stay below the limit of 10, so the limit is still pending
    // afterwards and nothing has been reported.
    for (int i = 0; i < 9; ++i) {
        clock.Advance(1.0);
        backend.Poll();
        limits.Poll();
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(limits.pendingCount(), 1u);
    // 9 + 1.5 = 10.5 s is past the limit. The backend is not polled here, so the timeout can come
    // only from limits.
    clock.Advance(1.5);
    limits.Poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error.code(), ErrorCode::Timeout);
    EXPECT_NE(answers[0].error.message().find("read of userinfo"), std::string::npos);
    // A limit that has fired must be gone; another Poll must not report it again.
    limits.Poll();
    EXPECT_EQ(answers.size(), 1u);
}

TEST(CloudDelivery, AnAnswerAfterTheTimeLimitIsDropped) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    LocalBackend backend(folder.path(), cloudtest::Polled(&clock));
    cloudtest::SignIn(backend);
    // The answer is due at 20 s and the limit at 10 s, so the timeout is certain to win.
    backend.AddFault({Operation::Write, "", FaultAction::Delay, {}, 20.0, 1});
    TimeLimits limits(clock.fn());
    std::vector<ErrorCode> answers;
    backend.Database().GetReference("a").SetValue(
        1, limits.Limit(10.0, [&](const Error& e) { answers.push_back(e.code()); }));
    clock.Advance(10.0);
    limits.Poll();
    // Brings the time to 20 s, when the delayed write is due. Waiting for pendingCount to reach 0
    // makes sure that it was carried out before the checks.
    clock.Advance(10.0);
    PollUntil(backend, [&] { return backend.pendingCount() == 0; });
    EXPECT_EQ(answers, std::vector<ErrorCode>{ErrorCode::Timeout});
    EXPECT_EQ(backend.AdminGet("a"), 1) << "the write itself still happened";
}

TEST(CloudDelivery, TimeLimitRaceWithAWorkerAnswerCallsBackExactlyOnce) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    LocalBackend backend(folder.path(), LocalBackendOptions{});
    TimeLimits limits(clock.fn());
    // Atomic because the callback may run on the worker or, through limits.Poll, on this thread.
    std::atomic<int> calls{0};
    for (int i = 0; i < 50; ++i) {
        // A limit of 0 is due at once although the clock never moves, so Poll and the worker
        // compete for the same callback in each round.
        backend.CheckDependencies(limits.Limit(0.0, [&](const Error&) { ++calls; }));
        limits.Poll();  // races with the worker's answer
    }
    // Gives the worker about a second to finish. Fewer than 50 calls would mean a lost completion,
    // more than 50 a doubled one.
    for (int i = 0; i < 500 && calls.load() < 50; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(calls.load(), 50);
}

TEST(CloudDelivery, ClosingTheBackendDropsUnansweredRequests) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    // Declared outside the block so that it outlives the backend and can be read after the
    // destructor has run.
    int calls = 0;
    {
        auto options = cloudtest::Polled(&clock);
        // The clock is never advanced, so both requests are certain to be waiting when the backend
        // goes away.
        options.latency = std::chrono::seconds(5);
        LocalBackend backend(folder.path(), options);
        backend.Auth().SignInAnonymously([&](const Result<User>&) { ++calls; });
        backend.Database().GetReference("a").GetValue(
            [&](const Result<DataSnapshot>&) { ++calls; });
        EXPECT_EQ(backend.pendingCount(), 2u);
    }
    // Closing does not complete waiting requests with an error, it just lets them go. A caller
    // that has to hear something needs a limit of its own.
    EXPECT_EQ(calls, 0);
}
