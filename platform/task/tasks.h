#pragma once
// Awaitable tasks on the frame loop. Contract:
//  - Task<T> starts at once and runs inside the call up to its first wait; awaiting it
//    gives its value or rethrows its exception (OperationCanceledException for a canceled
//    one); awaiting a Task that already ended continues at once, in the same frame.
//  - Continuations always run on the frame loop: frame waits (Delay, DelayRealtime,
//    DelayFrame, Yield, WaitUntil, WaitWhile, FirstValue, AsyncOperations, routines) in
//    the Runtime's tasks phase; a task awaiting a task resumes when that one ends; a task
//    awaiting a TaskCompletionSource resumes inside SetResult (frame loop only: other
//    threads complete through Runtime::Post).
//  - Lifetime: a Task is a reference to shared state, not the owner of the coroutine.
//    Dropping it (or Forget()) lets the body run on; a failure nobody awaited is logged.
//    When the Runtime goes, every pending body is destroyed without resuming (its locals'
//    destructors run) and Tasks still held read Canceled.
//  - Cancellation: CancellationTokenSource / CancellationToken; a canceled wait throws
//    OperationCanceledException, which ends an uncaught task as Canceled.
//  - Not thread-safe. Task bodies take parameters by value; no capturing lambda bodies.
#include "platform/task/cancellation_token.h"
#include "platform/task/cancellation_token_source.h"
#include "platform/task/delay.h"
#include "platform/task/first_value.h"
#include "platform/task/operation_canceled_exception.h"
#include "platform/task/task.h"
#include "platform/task/task_completion_source.h"
#include "platform/task/task_scheduler.h"
#include "platform/task/when_all.h"
