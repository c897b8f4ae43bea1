// The cloud client's round trips on the local backend (polled, no latency): a read, a write
// and a query through CloudBackend, each until its call-back, with the frames it takes;
// and 1,000 chat lines through the chat service's child-added handler. Allocations are
// counted per operation (and per line). Printed, not asserted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "alloc_counter.h"
#include "data/chat_message.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace {

using Brevik::CloudBackend;
using Brevik::GameContext;

// Keeps a runtime on a manual clock and a local backend that delivers only when polled, and puts
// that backend into the game's own CloudBackend. Time and answers move on only through Frame(), so
// a caller that waits for a call-back has to keep calling it.
class CloudRun {
  public:
    CloudRun() {
        root_ = std::filesystem::temp_directory_path() /
                ("bench-cloud-" + std::to_string(::getpid()));
        eng::RuntimeOptions options;
        options.clock = std::make_shared<eng::ManualClock>();
        options.persistentDataPath = root_ / "persistent";
        runtime_ = std::make_unique<eng::Runtime>(options);
        eng::log::SetLevel(eng::log::Level::Off);
        Brevik::GameSettings::Current().Use(eng::Settings(nlohmann::json::object()));
        eng::cloud::LocalBackendOptions o;
        o.delivery = eng::cloud::Delivery::Polled;
        o.rules.writable = {"*"};
        // Nothing here signs in, so the rules must let every path be written without it;
        // BM_WriteNode depends on this.
        o.rules.signedInToWrite = false;
        // The clock call-back keeps a plain pointer, so it must not run once runtime_ is gone.
        eng::Runtime* runtime = runtime_.get();
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        backend_ = std::make_shared<eng::cloud::LocalBackend>(root_ / "cloud", o);
        cloud().UseBackend(backend_);
        // With polled delivery the initialisation can't finish by itself; the frames that follow
        // carry it to its end.
        auto init = cloud().Initialize();
        while (!init.IsCompleted()) Frame();
        for (int i = 0; i < 20; ++i)
            backend_->AdminSet("bench/list/c" + std::to_string(i),
                               {{"score", i}, {"name", "player " + std::to_string(i)}});
        // The node BM_ReadNode fetches. BM_WriteNode sends the same three fields, so the two
        // timings are for like amounts of data.
        backend_->AdminSet("bench/one", {{"nick", "Sólveig"}, {"coin", 5000}, {"gem", 30}});
    }
    // The backend is let go before the runtime whose clock it reads, and the folder is removed
    // last, when both members have been reset.
    ~CloudRun() {
        backend_.reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    CloudBackend& cloud() { return GameContext::CloudBackend(); }
    // The backend is polled before the tick, so work that an answer hands to the runtime can run
    // in the same frame. The other order could add a frame to a round trip and raise frames/op.
    void Frame() {
        backend_->Poll();
        runtime_->Tick(1.0f / 60);
    }

  private:
    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::shared_ptr<eng::cloud::LocalBackend> backend_;
};

// Built on the first call and shared by all benchmarks of the process, so what one writes is still
// there for the next. The callers reach it before their timed loop, which keeps the set-up out of
// the figures.
CloudRun& Run() {
    static CloudRun run;
    return run;
}

// Start must begin one operation and see that done becomes true, on failure as well, since the
// wait below has no other way out. A call-back that runs inside start is fine: the operation then
// takes 0 frames.
template <class Start>
void RoundTrips(benchmark::State& state, Start start) {
    CloudRun& run = Run();
    long long frames = 0, operations = 0;
    const long long allocBefore = gAllocations.load();
    for (auto _ : state) {
        // The call-back holds a reference to this local, which stays valid because the iteration
        // doesn't end before done is set.
        bool done = false;
        start(run, done);
        while (!done) {
            run.Frame();
            ++frames;
        }
        ++operations;
    }
    // Covers all that the loop allocates, the polls and ticks of the waiting frames included, not
    // just the call itself.
    state.counters["allocs/op"] =
        static_cast<double>(gAllocations.load() - allocBefore) / static_cast<double>(operations);
    state.counters["frames/op"] = static_cast<double>(frames) / static_cast<double>(operations);
}

void BM_ReadNode(benchmark::State& state) {
    RoundTrips(state, [](CloudRun& run, bool& done) {
        auto& cloud = run.cloud();
        // The text is ignored, so any answer ends the round trip, an empty one too.
        cloud.ReadNode(cloud.GetRoot().Child("bench/one"), [&done](std::string) { done = true; },
                       true);
    });
}
BENCHMARK(BM_ReadNode)->Unit(benchmark::kMicrosecond);

void BM_WriteNode(benchmark::State& state) {
    RoundTrips(state, [](CloudRun& run, bool& done) {
        auto& cloud = run.cloud();
        cloud.WriteNode(cloud.GetRoot().Child("bench/written"),
                        R"({"nick":"Sólveig","coin":5000,"gem":30})",
                        [&done](bool) { done = true; }, true);
    });
}
BENCHMARK(BM_WriteNode)->Unit(benchmark::kMicrosecond);

void BM_QueryChildren(benchmark::State& state) {
    RoundTrips(state, [](CloudRun& run, bool& done) {
        auto& cloud = run.cloud();
        cloud.QueryChildren(cloud.GetRoot().Child("bench/list"), [&done](auto) { done = true; },
                            10, "score", true, 0, 0);
    });
}
BENCHMARK(BM_QueryChildren)->Unit(benchmark::kMicrosecond);

// 1,000 lines through the handler of a connected channel's list (bounded at 100).
void BM_ChatLines(benchmark::State& state) {
    // Called for its set-up alone: the runtime, the settings and the silenced log.
    Run();
    std::vector<Brevik::ChatMessage> lines;
    lines.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        Brevik::ChatMessage line("line number " + std::to_string(i), "uid-" + std::to_string(i % 7),
                                 "Rin", 12, 638000000000000000LL + i);
        line.SetKey(std::to_string(638000000000000000LL + i));
        lines.push_back(std::move(line));
    }
    long long handled = 0;
    const long long allocBefore = gAllocations.load();
    for (auto _ : state) {
        state.PauseTiming();
        // A new service per iteration starts with an empty list, so every iteration fills it and
        // then runs past the bound in the same way. It is built off the clock, but its allocations
        // do count, spread over the 1,000 lines.
        Brevik::ChatChannelService chat;
        // The empty subscriber gives the stream someone to deliver to. The subscription is held in
        // sub for the whole iteration and, declared after chat, is destroyed before it.
        auto sub = chat.GetMessageStream().Subscribe([](const Brevik::ChatMessage&) {});
        state.ResumeTiming();
        for (const auto& line : lines) chat.OnChildAdded(line);
        handled += static_cast<long long>(lines.size());
    }
    // The time of one iteration is that of 1,000 lines.
    state.SetItemsProcessed(handled);
    state.counters["allocs/line"] =
        static_cast<double>(gAllocations.load() - allocBefore) / static_cast<double>(handled);
}
BENCHMARK(BM_ChatLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
