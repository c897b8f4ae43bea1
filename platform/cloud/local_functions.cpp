/*
 * Answers calls to named functions inside the process while behaving like a remote service. Call
 * checks the name, the time limit and the argument, arms a timer, consults the fault script, and
 * then submits a request that looks up the handler and runs it. Refusal, timeout and answer meet
 * in one closure, which lets the first through and hands it to the caller's callback through the
 * dispatcher. Handlers sit in a mutex-guarded table held by shared pointer, so a queued request
 * needs the table and not the object.
 */
#include "platform/cloud/local_functions.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::cloud {

using nlohmann::json;

// Returns the reason a name is refused, or an empty text when it is fine; Define turns the reason
// into an exception, Call into an InvalidArgument answer. A name of 128 bytes passes, one of 129
// does not.
std::string CheckFunctionName(const std::string& name) {
    if (name.empty()) return "a function needs a name";
    if (name.size() > 128) return "a function name is at most 128 characters";
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return "a function name holds letters, digits, '_', '-' and '.' only";
    }
    return {};
}

std::string IsoUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(t).time_since_epoch().count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long frac = static_cast<long>(ms % 1000);
    // Division truncates towards zero, so a time before 1970 can leave a negative remainder. One
    // millisecond before the epoch gives secs 0 and frac -1, which become secs -1 and frac 999, or
    // 1969-12-31T23:59:59.999Z.
    if (frac < 0) {
        frac += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, frac);
    return buf;
}

LocalFunctions::LocalFunctions(Setup setup)
    : setup_(std::move(setup)), table_(std::make_shared<Table>()) {
    // The handler copies the clock function instead of capturing this, because the shared table,
    // and so the handler, can outlive the object through a queued request.
    auto now = setup_.utcNow;
    Define("date", [now](const json&) -> Result<json> {
        return Result<json>::Ok(IsoUtc(now ? now() : std::chrono::system_clock::now()));
    });
}

void LocalFunctions::Define(const std::string& name, FunctionHandler handler) {
    if (std::string why = CheckFunctionName(name); !why.empty())
        throw std::invalid_argument("function '" + name + "': " + why);
    std::lock_guard lock(table_->mutex);
    table_->handlers[name] = std::move(handler);
}

void LocalFunctions::Call(const std::string& name, const json& argument, const CallOptions& options,
                          CallCallback done) {
    auto dispatcher = setup_.dispatcher;
    // One completion wins: the answer or the time limit.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    auto finish = [dispatcher, settled, done](Result<CallResult> r) {
        // The exchange returns the old value, so just the first completion gets past it; an answer
        // that comes after the timeout is dropped here.
        if (settled->exchange(true) || !done) return;
        dispatcher->Hand([done, r = std::move(r)] { done(r); });
    };
    auto refuse = [&](ErrorCode code, std::string why) {
        Error e(code, "call of '" + name + "': " + std::move(why));
        dispatcher->Submit(Dispatcher::Channel::Other, 0,
                           [finish, e] { finish(Result<CallResult>::Fail(e)); });
    };

    if (std::string why = CheckFunctionName(name); !why.empty())
        return refuse(ErrorCode::InvalidArgument, why);
    const double limit = options.timeoutSeconds;
    if (!std::isfinite(limit) || limit <= 0)
        return refuse(ErrorCode::InvalidArgument, "the time limit must be a positive number");
    // Measured before the dump and the copy below, which recurse once per level.
    if (codec::JsonDepth(argument) > codec::kMaxJsonDepth)
        return refuse(ErrorCode::InvalidArgument,
                      "the argument nests deeper than " + std::to_string(codec::kMaxJsonDepth) +
                          " levels");
    std::string text;
    try {
        // The text serves only to measure the size and to find bad UTF-8, on which dump throws;
        // the handler later gets the JSON value itself.
        text = argument.dump();
    } catch (const std::exception&) {
        return refuse(ErrorCode::InvalidArgument, "the argument holds text that is not UTF-8");
    }
    if (text.size() > kMaxCallBytes)
        return refuse(ErrorCode::InvalidArgument, "the argument is " + std::to_string(text.size()) +
                                                      " bytes, more than " +
                                                      std::to_string(kMaxCallBytes));

    // Armed before the fault lookup, so that a NeverAnswer fault still ends in Timeout. With a
    // limit of 1 s, a latency of 0.5 s and a scripted delay of 2 s, the timer answers after 1 s;
    // the handler still runs at 2.5 s and its result is dropped.
    dispatcher->SubmitTimer(Dispatcher::Channel::Other, limit, [finish, name, limit] {
        finish(Result<CallResult>::Fail(
            Error(ErrorCode::Timeout,
                  "call of '" + name + "' got no answer within " + std::to_string(limit) + " s")));
    });

    auto fault = setup_.faults ? setup_.faults->Match(Operation::Call, name) : std::nullopt;
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    std::optional<Error> failure;
    if (fault && fault->action == FaultAction::Fail) failure = fault->error;

    // The callee gets its own copy, as a remote one would parse it from the wire.
    dispatcher->Submit(
        Dispatcher::Channel::Other, delay, [finish, table = table_, name, argument, failure] {
            if (failure) return finish(Result<CallResult>::Fail(*failure));
            FunctionHandler handler;
            {
                // The lookup happens when the request is answered, so a Define made during the
                // latency counts. The handler is copied out and runs without the lock, so it may
                // call Define itself without a deadlock.
                std::lock_guard lock(table->mutex);
                auto it = table->handlers.find(name);
                if (it != table->handlers.end()) handler = it->second;
            }
            if (!handler)
                return finish(Result<CallResult>::Fail(
                    Error(ErrorCode::NotFound, "no function named '" + name + "'")));
            try {
                Result<json> r = handler(argument);
                if (!r.ok()) return finish(Result<CallResult>::Fail(r.error));
                // The answer as a remote one would be read: within the depth limit.
                if (codec::JsonDepth(r.value) > codec::kMaxJsonDepth)
                    return finish(Result<CallResult>::Fail(
                        Error(ErrorCode::Unavailable, "function '" + name +
                                                          "' answered with JSON nested deeper "
                                                          "than " +
                                                          std::to_string(codec::kMaxJsonDepth) +
                                                          " levels")));
                finish(Result<CallResult>::Ok(CallResult{std::move(r.value)}));
            } catch (const std::exception& e) {
                finish(Result<CallResult>::Fail(
                    Error(ErrorCode::Unavailable, "function '" + name + "' failed: " + e.what())));
            }
        });
}

}  // namespace eng::cloud
