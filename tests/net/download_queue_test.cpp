// DownloadQueue, DownloadJob and the two other single-file downloaders against the test
// HTTP server: concurrency, tries, failures, a stalled transfer, progress rounding.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "net/download_job.h"
#include "net/download_queue.h"
#include "net/download_worker.h"
#include "platform/crypto/hash.h"

namespace Brevik::Network {
namespace {

using eng::testing::HttpReply;
using eng::testing::HttpRequestRecord;

class DownloadQueueTest : public testing::DownloadFixture {
  protected:
    // The server path, the target file and the task's name come from the one name: Task("x")
    // fetches /q/x into q/x under the data folder.
    std::shared_ptr<DownloadTask> Task(const std::string& name) {
        return std::make_shared<DownloadTask>(server_.Url("/q/" + name), data("q/" + name).string(), name);
    }
};

TEST_F(DownloadQueueTest, FiveTasksRunThreeAtATimeAndAllArrive) {
    std::atomic<int> inFlight{0}, most{0};
    // The handlers take i by copy, because they run after this loop has ended and its variable is
    // gone.
    for (int i = 0; i < 5; ++i)
        server_.Route("GET", "/q/f" + std::to_string(i), [&, i](const HttpRequestRecord&) {
            const int now = ++inFlight;
            // Raises the maximum without a lock. A failed exchange loads the current value into
            // seen, and the loop ends once this thread has stored its number or another has stored
            // one at least as high.
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Holding each request for 80 ms of real time makes the transfers overlap, so a queue
            // that started too many would show up in the maximum.
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            // Counted down before the reply goes out: the queue can start its next task only after
            // that, so a finished request is not counted together with its successor.
            --inFlight;
            return HttpReply::Text("body" + std::to_string(i));
        });
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    for (int i = 0; i < 5; ++i) tasks.push_back(Task("f" + std::to_string(i)));
    auto queue = std::make_shared<DownloadQueue>(3);
    queue->Run(tasks);
    // Run starts the first three tasks itself, before a frame has passed; the other two wait for a
    // free place.
    EXPECT_EQ(queue->RunningCount(), 3);
    EXPECT_FALSE(queue->IsDone());
    ASSERT_TRUE(Pump([&] { return queue->IsDone(); }));
    EXPECT_EQ(queue->DoneCount(), 5);
    EXPECT_EQ(queue->TotalCount(), 5);
    EXPECT_TRUE(queue->GetFailed().empty());
    // An upper bound and not an equality, since how many requests really overlap depends on how
    // the threads are scheduled.
    EXPECT_LE(most.load(), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Read(data("q/f" + std::to_string(i))), "body" + std::to_string(i));
        EXPECT_EQ(tasks[i]->GetState(), DownloadState::Complete);
        EXPECT_EQ(tasks[i]->GetTryCount(), 1);
    }
}

TEST_F(DownloadQueueTest, TriesAndFailures) {
    struct Case {
        const char* what;
        int failuresFirst;  // error replies before a good one
        bool done;
        int tries;
    };
    // A task gets three tries in all. Two failures leave one try that can succeed, and a third
    // failure makes the task fail for good.
    const Case cases[] = {
        {"fails twice, then arrives", 2, true, 3},
        {"fails three times", 3, false, 3},
        {"fails once", 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared with the handler, because the route stays on the server after this round of the
        // loop has ended.
        auto count = std::make_shared<std::atomic<int>>(0);
        const std::string name = std::string("t") + std::to_string(c.failuresFirst);
        server_.Route("GET", "/q/" + name, [count, c](const HttpRequestRecord&) {
            // With failuresFirst at 2 the count runs 1, 2, 3: the first two requests get 503 and
            // the third gets the file.
            return ++*count <= c.failuresFirst ? HttpReply::Text("busy", 503) : HttpReply::Text("ok");
        });
        server_.Route("GET", "/q/other", HttpReply::Text("other"));
        auto task = Task(name);
        auto other = Task("other");
        auto queue = std::make_shared<DownloadQueue>(3);
        queue->Run({task, other});
        ASSERT_TRUE(Pump([&] { return queue->IsDone(); }));
        EXPECT_EQ(task->GetTryCount(), c.tries);
        // The other task completes in each case, so a failed task still leaves a done count of 1.
        EXPECT_EQ(queue->DoneCount(), c.done ? 2 : 1);
        EXPECT_EQ(queue->GetFailed().size(), c.done ? 0u : 1u);
        EXPECT_EQ(task->GetState(), c.done ? DownloadState::Complete : DownloadState::Failed);
        EXPECT_EQ(other->GetState(), DownloadState::Complete) << "the others go on";
        EXPECT_EQ(queue->DoneCount() + static_cast<int>(queue->GetFailed().size()), queue->TotalCount());
        // The other task uses the same file name in each round; clearing the folder keeps an
        // earlier round's file from standing in for a new download.
        std::filesystem::remove_all(data("q"));
    }
}

TEST_F(DownloadQueueTest, AnEmptyListIsDoneAtOnce) {
    auto queue = std::make_shared<DownloadQueue>(3);
    // No frame is run, so the queue has to be done when Run returns; there is no job whose end
    // could finish it later.
    queue->Run({});
    EXPECT_TRUE(queue->IsDone());
    EXPECT_EQ(queue->TotalCount(), 0);
    EXPECT_EQ(queue->DoneCount(), 0);
}

TEST_F(DownloadQueueTest, AStalledTransferTimesOutOnEachTry) {
    // The reply announces 1000 bytes and stops after 10, so a try neither completes nor breaks off
    // and only the timeout can end it.
    HttpReply stall = HttpReply::Text(std::string(1000, 's'));
    stall.stallAfter = 10;
    server_.Route("GET", "/q/stall", stall);
    Write(data("q/stall"), "old");
    auto task = Task("stall");
    // The timeout counts the run's own time, not real time: at 0.25 s a frame, one try is used up
    // after about four frames, and three tries take about 12 of the 200 allowed.
    auto queue = std::make_shared<DownloadQueue>(3, /*jobTimeoutMs=*/1000);
    queue->Run({task});
    // 0.25 s frames: three one-second tries end well within the budget.
    ASSERT_TRUE(Pump([&] { return queue->IsDone(); }, 200, 0.25f));
    EXPECT_EQ(task->GetState(), DownloadState::Failed);
    EXPECT_EQ(task->GetTryCount(), 3);
    // The bytes that did arrive must not reach the target; the earlier file stays whole after
    // three failed tries.
    EXPECT_EQ(Read(data("q/stall")), "old");
}

TEST_F(DownloadQueueTest, AJobChecksTheDigestAndSizeItCarries) {
    const std::string body = "payload";
    server_.Route("GET", "/q/p", HttpReply::Text(body));
    struct Case {
        const char* what;
        std::string md5;
        std::optional<std::uint64_t> size;
        bool ok;
    };
    // The body has 7 bytes, so sizes of 8 and 6 are both refused. A size without a value is not
    // checked, as the lower case row shows, and that row also proves that the digest is compared
    // without regard to case.
    const Case cases[] = {
        {"both match", eng::crypto::Md5Hex(std::string_view(body)), body.size(), true},
        {"digest in lower case", [&] { auto s = eng::crypto::Md5Hex(std::string_view(body)); for (char& ch : s) ch = static_cast<char>(std::tolower(ch)); return s; }(), std::nullopt, true},
        {"another digest", eng::crypto::Md5Hex(std::string_view("x")), std::nullopt, false},
        {"a larger size", "", body.size() + 1, false},
        {"a smaller size", "", body.size() - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(data("q/p"), "old");
        auto task = Task("p");
        task->SetExpectedMd5(c.md5);
        task->SetExpectedSize(c.size);
        int completes = 0, errors = 0;
        auto job = std::make_shared<DownloadJob>(task, 30000);
        job->onComplete = [&](auto) { ++completes; };
        job->onError = [&](auto, const std::string&) { ++errors; };
        job->Begin();
        // Since no call-back comes from within Begin, a caller can finish its own bookkeeping
        // after the call before it has to deal with a result.
        EXPECT_EQ(completes + errors, 0) << "never inside Begin";
        ASSERT_TRUE(Pump([&] { return completes + errors > 0; }));
        // Three more frames give a wrong second call-back the chance to appear before the count is
        // checked.
        Frames(3);
        EXPECT_EQ(completes + errors, 1) << "exactly one call-back";
        EXPECT_EQ(completes == 1, c.ok);
        EXPECT_EQ(Read(data("q/p")), c.ok ? body : "old");
        // The side file must be gone after a refused download as well as after a good one.
        EXPECT_FALSE(std::filesystem::exists(data("q/p.download")));
    }
}

TEST_F(DownloadQueueTest, TheOtherDownloadersFetchOrKeepTheOldFile) {
    server_.Route("GET", "/q/good", HttpReply::Text(std::string(20000, 'g')));
    server_.Route("GET", "/q/bad", HttpReply::Text("nope", 404));
    for (const char* name : {"good", "bad"}) {
        SCOPED_TRACE(name);
        const bool good = std::string(name) == "good";
        {
            Write(data(std::string("q/") + name), "old");
            int completes = 0, errors = 0;
            auto worker = std::make_shared<DownloadWorker>(Task(name), 30000);
            worker->onComplete = [&](auto) { ++completes; };
            worker->onError = [&](auto, const std::string&) { ++errors; };
            // Begin is static and takes the shared pointer. The returned task is the end signal
            // here, so the call-backs can be counted exactly once it has completed.
            eng::Task<> run = DownloadWorker::Begin(worker);
            ASSERT_TRUE(Pump([&] { return run.IsCompleted(); }));
            EXPECT_EQ(completes, good ? 1 : 0);
            EXPECT_EQ(errors, good ? 0 : 1);
            EXPECT_EQ(Read(data(std::string("q/") + name)), good ? std::string(20000, 'g') : "old");
        }
        {
            // Written again because in the good case the worker above has already replaced the
            // file; without this the second downloader could pass by doing nothing.
            Write(data(std::string("q/") + name), "old");
            int completes = 0, errors = 0;
            auto client = std::make_shared<WebClientDownloader>(Task(name), 30000);
            client->onComplete = [&](auto) { ++completes; };
            client->onError = [&](auto, const std::string&) { ++errors; };
            client->Begin();
            // This Begin gives back nothing to wait on, so the first call-back is the end signal.
            ASSERT_TRUE(Pump([&] { return completes + errors > 0; }));
            EXPECT_EQ(completes, good ? 1 : 0);
            EXPECT_EQ(Read(data(std::string("q/") + name)), good ? std::string(20000, 'g') : "old");
        }
    }
}

TEST(WebClientDownloaderProgress, RoundsToHundredthsAndReportsEachChangeOnce) {
    struct Case {
        std::uint64_t received, expected;
        float progress;
    };
    // Halves go up: 1/200 is 0.005 and gives 0.01, 1/8 is 0.125 and gives 0.13. 999 of 1000
    // already rounds to 1, so a progress of 1 does not prove that the transfer has ended. An
    // expected size of 0 gives 0 instead of a division by zero.
    const Case cases[] = {{0, 0, 0.0f}, {0, 100, 0.0f},  {1, 3, 0.33f},  {2, 3, 0.67f},
                          {1, 200, 0.01f}, {1, 8, 0.13f}, {999, 1000, 1.0f}, {5, 5, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WebClientDownloader::RoundedProgress(c.received, c.expected), c.progress)
            << c.received << "/" << c.expected;
    auto task = std::make_shared<DownloadTask>();
    WebClientDownloader downloader(task, 1000);
    int reports = 0;
    downloader.onProgress = [&](auto, float) { ++reports; };
    // One hundredth is 100 bytes here, so steps of 7 skip none. The start at 0 is not reported, as
    // it is no change, which leaves the values 0.01 to 1.00, or 100 reports.
    for (std::uint64_t received = 0; received <= 10000; received += 7)
        downloader.ReportProgress(received, 10000);
    // The loop's last value is 9996, which already rounds to 1, so this call repeats the same
    // progress and must add no report.
    downloader.ReportProgress(10000, 10000);
    EXPECT_EQ(reports, 100) << "one report per hundredth";
}

}  // namespace
}  // namespace Brevik::Network
