// Callable functions of the local backend.
#include <gtest/gtest.h>

#include "cloud_test_support.h"
#include "platform/cloud/local_functions.h"

using namespace eng::cloud;
using nlohmann::json;

namespace {

// Records the completions of one call. count tells an unanswered call from an answered one, so
// check it before reading last, which starts out as a default result.
struct Calls {
    int count = 0;
    Result<CallResult> last;
    // The function captures this, so the object has to stay in place until the call has completed
    // or the backend is gone.
    CallCallback callback() {
        return [this](const Result<CallResult>& r) {
            ++count;
            last = r;
        };
    }
};

// Uses two separate times: the manual clock drives delays and limits, while utcNow supplies the
// calendar time that "date" answers with. The extra 250 ms make the fraction visible in the text,
// so an answer cut to whole seconds would be caught.
LocalBackendOptions WithUtc(cloudtest::ManualSeconds* clock, std::chrono::seconds utc) {
    auto o = cloudtest::Polled(clock);
    // utc is captured by value because the lambda lives on in the options after this function has
    // returned.
    o.utcNow = [utc] {
        return std::chrono::system_clock::time_point(utc) + std::chrono::milliseconds(250);
    };
    return o;
}

}  // namespace

TEST(CloudFunctions, DateAnswersTheBackendClockInIsoUtc) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    // 2026-03-01T23:59:59Z
    LocalBackend backend(folder.path(), WithUtc(&clock, std::chrono::seconds(1772409599)));
    Calls calls;
    backend.Functions().Call("date", json(), calls.callback());
    EXPECT_EQ(calls.count, 0) << "a call never completes before it returns";
    cloudtest::PollUntil(backend, [&] { return calls.count > 0; });
    // ASSERT and not EXPECT, since last says nothing about the call unless exactly one answer has
    // come.
    ASSERT_EQ(calls.count, 1);
    ASSERT_TRUE(calls.last.ok()) << calls.last.error.ToString();
    EXPECT_TRUE(calls.last.value.isText());
    EXPECT_EQ(calls.last.value.text(), "2026-03-01T23:59:59.250Z");
}

TEST(CloudFunctions, IsoUtcHandlesTimesBeforeTheEpoch) {
    // One millisecond before the epoch has to be rounded down to second -1 with 999 ms left over.
    // Division that rounds toward zero would give second 0 and a fraction of -1.
    EXPECT_EQ(IsoUtc(std::chrono::system_clock::time_point(std::chrono::milliseconds(-1))),
              "1969-12-31T23:59:59.999Z");
    // 2000 is a leap year although it is a century, because it divides by 400, so 29 February has
    // to exist.
    EXPECT_EQ(IsoUtc(std::chrono::system_clock::time_point(std::chrono::seconds(951782400))),
              "2000-02-29T00:00:00.000Z");
}

TEST(CloudFunctions, AnswersAndFailuresOfOneCall) {
    struct Case {
        const char* what;
        std::string name;
        json argument;
        CallOptions options;
        ErrorCode code;
        // Compared only when code is None; the failing cases leave it null.
        json answer;
    };
    // The limit cases cover both 0 and NaN because NaN needs a check of its own: every ordering
    // comparison with it is false, so a plain "limit <= 0" would let it through. The huge argument
    // has kMaxCallBytes letters, and the two quotes around them make its JSON text 2 bytes longer
    // than that.
    const std::vector<Case> cases = {
        {"json answer", "sum", json::array({2, 3, 4}), {}, ErrorCode::None, json{{"sum", 9}}},
        {"text answer", "greet", "Ana", {}, ErrorCode::None, "hello Ana"},
        {"function error", "sum", "not a list", {}, ErrorCode::InvalidArgument, nullptr},
        {"throwing function", "broken", nullptr, {}, ErrorCode::Unavailable, nullptr},
        {"unknown function", "nothing", nullptr, {}, ErrorCode::NotFound, nullptr},
        {"bad name", "a/b", nullptr, {}, ErrorCode::InvalidArgument, nullptr},
        {"empty name", "", nullptr, {}, ErrorCode::InvalidArgument, nullptr},
        {"zero limit", "date", nullptr, {0}, ErrorCode::InvalidArgument, nullptr},
        {"NaN limit", "date", nullptr, {std::nan("")}, ErrorCode::InvalidArgument, nullptr},
        {"huge argument",
         "sum",
         std::string(Functions::kMaxCallBytes, 'x'),
         {},
         ErrorCode::InvalidArgument,
         nullptr},
    };
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    backend.localFunctions().Define("sum", [](const json& a) -> Result<json> {
        // An error returned by the function reaches the caller with its own code, here
        // InvalidArgument. A thrown exception, as in "broken", arrives as Unavailable.
        if (!a.is_array()) return Result<json>::Fail(Error(ErrorCode::InvalidArgument, "a list"));
        int sum = 0;
        // For [2, 3, 4] the sum is 9. get<int> throws on an element that is not a number, which
        // would then count as a throwing function.
        for (auto& v : a) sum += v.get<int>();
        return Result<json>::Ok(json{{"sum", sum}});
    });
    backend.localFunctions().Define("greet", [](const json& a) -> Result<json> {
        return Result<json>::Ok("hello " + a.get<std::string>());
    });
    backend.localFunctions().Define(
        "broken", [](const json&) -> Result<json> { throw std::runtime_error("out of order"); });
    for (const auto& c : cases) {
        // Adds the case's name to failures inside the loop, which would otherwise all point to the
        // same lines.
        SCOPED_TRACE(c.what);
        Calls calls;
        backend.Functions().Call(c.name, c.argument, c.options, calls.callback());
        cloudtest::PollUntil(backend, [&] { return calls.count > 0; });
        ASSERT_EQ(calls.count, 1);
        EXPECT_EQ(calls.last.error.code(), c.code) << calls.last.error.ToString();
        if (c.code == ErrorCode::None) {
            EXPECT_EQ(calls.last.value.data, c.answer);
        }
    }
}

namespace {

// Built by moves: a copy, a dump or a comparison of it recurses once per level.
json Deep(int levels) {
    // Counts the innermost empty array as the first level, so the loop adds levels - 1 more:
    // Deep(1) is [] and Deep(3) is [[[]]].
    json deep = json::array();
    for (int i = 1; i < levels; ++i) {
        json outer = json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    return deep;
}

}  // namespace

TEST(CloudFunctions, ArgumentsAndAnswersNestedPastTheLimitAreRefused) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    // Hands the argument back, so a value that passes is checked twice, once going in and once
    // coming out.
    backend.localFunctions().Define("echo",
                                    [](const json& a) -> Result<json> { return Result<json>::Ok(a); });
    backend.localFunctions().Define(
        "deep", [](const json&) -> Result<json> { return Result<json>::Ok(Deep(200000)); });
    Calls argument, answer, fine;
    // Must be refused before echo gets it, because echo copies its argument and would recurse
    // 200000 levels deep.
    backend.Functions().Call("echo", Deep(200000), argument.callback());
    backend.Functions().Call("deep", json(), answer.callback());
    // Exactly at the limit, which therefore still belongs to the allowed depths.
    backend.Functions().Call("echo", Deep(256), fine.callback());
    cloudtest::PollUntil(backend,
                         [&] { return argument.count > 0 && answer.count > 0 && fine.count > 0; });
    ASSERT_EQ(argument.count, 1);
    EXPECT_EQ(argument.last.error.code(), ErrorCode::InvalidArgument);
    EXPECT_NE(argument.last.error.message().find("deeper than 256"), std::string::npos);
    ASSERT_EQ(answer.count, 1);
    // The code tells whose value was too deep: InvalidArgument for the caller's argument,
    // Unavailable for what the function gave back.
    EXPECT_EQ(answer.last.error.code(), ErrorCode::Unavailable);
    ASSERT_EQ(fine.count, 1);
    EXPECT_TRUE(fine.last.ok()) << fine.last.error.ToString();
}

TEST(CloudFunctions, TimeLimitCompletesOnceAndDropsTheLateAnswer) {
    cloudtest::ScratchFolder folder;
    cloudtest::ManualSeconds clock;
    LocalBackend backend(folder.path(), cloudtest::Polled(&clock));
    // Each of the two faults serves one call, so between them the calls meet one answer that is 5
    // s late and one that never comes.
    backend.AddFault({Operation::Call, "date", FaultAction::Delay, {}, 5.0, 1});
    backend.AddFault({Operation::Call, "date", FaultAction::NeverAnswer, {}, 0, 1});
    Calls late, silent;
    // The limit belongs to the call itself, so backend.Poll enforces it and no TimeLimits object
    // is needed.
    backend.Functions().Call("date", json(), CallOptions{2}, late.callback());
    backend.Functions().Call("date", json(), CallOptions{3}, silent.callback());
    backend.Poll();
    EXPECT_EQ(late.count + silent.count, 0);
    // 2.5 s is past the limit of 2 but not yet past the limit of 3, so just one of the calls times
    // out.
    clock.Advance(2.5);
    backend.Poll();
    ASSERT_EQ(late.count, 1);
    EXPECT_EQ(late.last.error.code(), ErrorCode::Timeout);
    EXPECT_NE(late.last.error.message().find("'date'"), std::string::npos);
    EXPECT_EQ(silent.count, 0);
    // At 12.5 s the 5 s delay and the limit of 3 have both run out, so this one Poll has to drop
    // the late answer and time out the other call.
    clock.Advance(10);
    backend.Poll();
    EXPECT_EQ(late.count, 1) << "the late answer is dropped";
    ASSERT_EQ(silent.count, 1);
    EXPECT_EQ(silent.last.error.code(), ErrorCode::Timeout);
    // Even a call that never gets an answer is forgotten once its limit has passed and does not
    // stay pending.
    EXPECT_EQ(backend.pendingCount(), 0u);
}

TEST(CloudFunctions, ScriptedFailureAndFrameLoopDelivery) {
    cloudtest::ScratchFolder folder;
    cloudtest::FrameQueue frame;
    auto options = cloudtest::Polled();
    // With an executor set, Poll no longer runs callbacks itself but posts them to this queue.
    options.executor = frame.executor();
    LocalBackend backend(folder.path(), options);
    backend.AddFault({Operation::Call, "date", FaultAction::Fail,
                      Error(ErrorCode::Unavailable, "maintenance"), 0, 1});
    Calls failed, answered;
    backend.Functions().Call("date", json(), failed.callback());
    backend.Functions().Call("date", json(), answered.callback());
    backend.Poll();
    EXPECT_EQ(failed.count + answered.count, 0) << "completions wait for the frame loop";
    // Runs what Poll posted. The first call meets the fault, which is then used up, so the second
    // gets a normal answer.
    frame.RunPosted();
    ASSERT_EQ(failed.count, 1);
    EXPECT_EQ(failed.last.error.message(), "maintenance");
    ASSERT_EQ(answered.count, 1);
    EXPECT_TRUE(answered.last.ok());
}
