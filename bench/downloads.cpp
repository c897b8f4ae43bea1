// Downloads from the game's local service started in process: the asset sync of 100 files
// of 100 KB (three at once, each checked by its MD5) into a new device folder, and one
// 16 MB data file through FileDownloader. Prints the whole time, MB/s and the share of
// the time the MD5 checks take (measured apart over the same files). Aim: the sync under 2 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/routine_host.h"
#include "net/asset_sync_manager.h"
#include "net/file_downloader.h"
#include "platform/core/game_object.h"
#include "platform/crypto/hash.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/task/task.h"
#include "platform/web/web_client.h"
#include "tools/server/brevik_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100;
constexpr std::size_t kFileBytes = 100 * 1024;
constexpr std::size_t kBigBytes = 16 * 1024 * 1024;

// Creates missing parent folders first, so "bundle/file_0" brings its own "bundle" folder into
// being. The stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Draws 64 bits at a time and stores them low byte first; the inner bound cuts the last draw
// short, so n = 10 takes two draws and uses two bytes of the second. The generator is passed by
// reference, so successive calls continue one sequence instead of repeating the same bytes.
std::string Noise(std::size_t n, std::mt19937_64& random) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; i += 8) {
        const std::uint64_t v = random();
        for (std::size_t k = 0; k < 8 && i + k < n; ++k) s[i + k] = static_cast<char>(v >> (8 * k));
    }
    return s;
}

// The service's data folder (its settings, the asset files and their manifest, the big
// data file), the service on it, and a run on a manual clock for the device side.
class DownloadRun {
  public:
    DownloadRun() {
        // The process id keeps simultaneous runs in separate folders. Both benchmarks in this
        // process share the path, so one DownloadRun has to be gone before the next is built:
        // copy_file below throws if its target already exists.
        root_ = fs::temp_directory_path() / ("bench-downloads-" + std::to_string(::getpid()));
        const fs::path server = root_ / "server";
        fs::create_directories(server);
        fs::copy_file(fs::path(BREVIK_SOURCE_DIR) / "content/server/coupons.json", server / "coupons.json");
        std::ofstream(server / "server.json")
            << nlohmann::json{{"token", "bench-token"}, {"aesKey", ""}, {"replyZone", "JST"}}.dump();
        // A fixed seed gives the same file contents on every run, so results stay comparable.
        std::mt19937_64 random(7);
        nlohmann::ordered_json info = nlohmann::ordered_json::object();
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "bundle/file_" + std::to_string(i);
            const std::string bytes = Noise(kFileBytes, random);
            Write(server / "assets" / name, bytes);
            // The hash comes from the bytes in memory, and the size is stored as text, "102400",
            // not as a JSON number.
            info[name] = {{"md5", eng::crypto::Md5Hex(std::string_view(bytes))},
                          {"crypted_md5", ""},
                          {"byteSize", std::to_string(bytes.size())}};
        }
        Write(server / "assets/manifest.txt",
              nlohmann::ordered_json{{"build_number", "bench"},
                                     {"info", info},
                                     {"resourcename_bundlepath_dic", nlohmann::json::object()}}
                  .dump());
        const std::string big = Noise(kBigBytes, random);
        // Kept for DownloadBig, which passes it to the downloader as the expected hash.
        bigMd5_ = eng::crypto::Md5Hex(std::string_view(big));
        Write(server / "files/masterdb_bench.db", big);

        Brevik::Server::BrevikServer::Options options;
        options.dataDir = server;
        options.log = [](const std::string&) {};
        // Started only once the settings, assets, manifest and big file are all on disk.
        service_ = std::make_unique<Brevik::Server::BrevikServer>(options);
        service_->Start();

        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.persistentDataPath = root_ / "persistent";
        runtime_ = std::make_unique<eng::Runtime>(o);
        host_ = eng::GameObject::Create("downloads-host")->AddComponent<Brevik::Util::RoutineHost>();
    }
    ~DownloadRun() {
        // The device side goes first, while the service is still running, and the folder last,
        // when both are down. The error_code overload keeps a failed removal from throwing out of
        // the destructor.
        runtime_.reset();
        service_->Stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Frames of 1/60 s (waiting briefly for socket activity between them) until `done`.
    template <class Done>
    bool Pump(Done done, int maxFrames = 100000) {
        auto& web = runtime_->Service<eng::web::WebClient>();
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            // Waits in real time, while the Tick below passes a fixed 1/60 s however long the wait
            // took.
            web.WaitForActivity(std::chrono::milliseconds(1));
            runtime_->Tick(1.0f / 60.0f);
        }
        // The last Tick may have finished the work, so the condition is tested once more before
        // giving up.
        return done();
    }

    // One whole sync into a new device folder; false when it did not complete.
    bool Sync() {
        const fs::path device = root_ / "device";
        std::error_code ec;
        // Clears the previous iteration's files, so that each sync starts from an empty folder.
        fs::remove_all(device, ec);
        fs::create_directories(device);
        Brevik::Network::AssetSyncManager sync(device);
        bool complete = false;
        bool failed = false;
        sync.OnSyncComplete.push_back([&] { complete = true; });
        sync.OnSyncError.push_back([&](auto) { failed = true; });
        host_->StartCoroutine(sync.Sync(service_->baseUrl() + "/assets", "manifest.txt"));
        // Pump returning true only means that the sync ended, by success or failure; `complete`
        // tells the two apart.
        return Pump([&] { return complete || failed || sync.isSyncFailed; }) && complete;
    }

    // The MD5 checks of the synced files alone.
    double Md5Seconds() const {
        // Reads what the latest Sync left in the device folder, so it must run after one. The
        // files are hashed one after another.
        const auto start = Clock::now();
        for (int i = 0; i < kFiles; ++i)
            benchmark::DoNotOptimize(Brevik::Network::FileDownloader::ComputeMd5(
                root_ / "device/bundle" / ("file_" + std::to_string(i))));
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    bool DownloadBig() {
        const fs::path local = root_ / "big.db";
        std::error_code ec;
        // On the first iteration there is no file to remove, which is not an error here.
        fs::remove(local, ec);
        auto downloader = std::make_shared<Brevik::Network::FileDownloader>(
            service_->baseUrl() + "/files/masterdb_bench.db", local, bigMd5_);
        eng::Task<> task = Brevik::Network::FileDownloader::Download(downloader);
        // If the file is missing, file_size returns the largest uintmax_t value, which cannot
        // equal kBigBytes.
        return Pump([&] { return task.IsCompleted(); }) && !downloader->Failed() &&
               fs::file_size(local, ec) == kBigBytes;
    }

  private:
    fs::path root_;
    std::string bigMd5_;
    std::unique_ptr<Brevik::Server::BrevikServer> service_;
    std::unique_ptr<eng::Runtime> runtime_;
    Brevik::Util::RoutineHost* host_ = nullptr;
};

void BM_AssetSync100Files(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    // Built outside the loop, so creating the files and starting the service are not timed.
    DownloadRun run;
    double seconds = 0;
    double md5 = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!run.Sync()) {
            state.SkipWithError("the sync did not complete");
            return;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The separate MD5 pass must not count towards the reported sync time.
        state.PauseTiming();
        md5 += run.Md5Seconds();
        state.ResumeTiming();
    }
    // 100 files of 102400 bytes are 10240000 bytes, or about 9.77 MB. Five syncs taking 5 s in
    // total thus give 9.77 MB/s.
    const double mb = static_cast<double>(kFiles * kFileBytes) / (1024.0 * 1024.0);
    const double n = static_cast<double>(state.iterations());
    state.SetLabel("aim: under 2000 ms");
    state.counters["MB_per_s"] = seconds > 0 ? mb * n / seconds : 0;
    // Both sums cover the same iterations, so 0.2 s of hashing against 2 s of syncing gives 0.1.
    state.counters["md5_share"] = seconds > 0 ? md5 / seconds : 0;
}
// Wall time is what counts here, since CPU time would leave out the waits for socket activity.
BENCHMARK(BM_AssetSync100Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FileDownloader16MB(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    DownloadRun run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!run.DownloadBig()) {
            state.SkipWithError("the download failed");
            return;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double mb = static_cast<double>(kBigBytes) / (1024.0 * 1024.0);
    state.counters["MB_per_s"] =
        seconds > 0 ? mb * static_cast<double>(state.iterations()) / seconds : 0;
}
BENCHMARK(BM_FileDownloader16MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

// Stays outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
