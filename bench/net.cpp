// The game's two request roads against the local service in process, on the frame loop:
// 1,000 echo requests through ApiManager (JSON, encrypted JSON, encrypted MessagePack)
// with requests per second, and the packet codec alone on a 1 KB body (encode and decode,
// the share of a request it takes); then 200 coupon sends through NetworkProcesser.
// Printed, not asserted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/game_context.h"
#include "data/game_settings.h"
#include "net/api_manager.h"
#include "net/api_test_requests.h"
#include "net/network_processer.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "tools/server/brevik_server.h"

namespace {

using namespace Brevik;
using namespace Brevik::Api;
constexpr const char* kKey = "k3y-of-16-bytes!";
constexpr const char* kToken = "bench-token";

class NetRun {
  public:
    NetRun() {
        root_ = std::filesystem::temp_directory_path() / ("bench-net-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "server");
        std::filesystem::copy_file(std::filesystem::path(BREVIK_SOURCE_DIR) / "content/server/coupons.json",
                                   root_ / "server/coupons.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(root_ / "server/server.json")
            << nlohmann::json{{"token", kToken}, {"aesKey", kKey}, {"replyZone", "UTC"}}.dump();
        std::filesystem::remove(root_ / "server/coupon_uses.json");
        eng::log::SetLevel(eng::log::Level::Off);
        Server::BrevikServer::Options o;
        o.dataDir = root_ / "server";
        o.log = [](const std::string&) {};
        service_ = std::make_unique<Server::BrevikServer>(o);
        service_->Start();
        eng::RuntimeOptions options;
        options.clock = std::make_shared<eng::ManualClock>();
        options.persistentDataPath = root_ / "persistent";
        options.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(nlohmann::json{
            {"server",
             {{"baseUrl", service_->baseUrl()},
              {"token", kToken},
              {"apiTestUrl", service_->baseUrl() + "/api/test"}}}}));
    }
    ~NetRun() {
        runtime_.reset();
        service_->Stop();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    template <class P>
    void Until(P done) {
        while (!done()) {
            runtime_->Tick(0.0f);
            ++frames;
        }
    }
    long long frames = 0;
    void Meta(PacketProtocolCode protocol, PacketEncryptCode encrypt) {
        ApiRequestMeta meta;
        meta.m_Uid = "5d7f0c1e-2b3a-4c5d-8e9f-a0b1c2d3e4f5";
        meta.m_PacketProtocolCode = protocol;
        meta.m_PacketEncryptCode = encrypt;
        ApiManager::Initialize(meta);
        ApiManager::SetCryptoInfo(kKey, ApiManager::GetIvFromUid(meta.m_Uid));
    }

    std::filesystem::path root_;
    std::unique_ptr<Server::BrevikServer> service_;
    std::unique_ptr<eng::Runtime> runtime_;
};

// About 1 KB of body.
std::shared_ptr<EchoRequest> KilobyteEcho() {
    auto echo = std::make_shared<EchoRequest>();
    echo->message = std::string(700, 'm');
    for (int i = 0; i < 6; ++i) echo->listedObject.push_back(EchoObject{ApiErrorCode::NONE, "item", i, false});
    return echo;
}

void EchoRequests(benchmark::State& state, PacketProtocolCode protocol, PacketEncryptCode encrypt) {
    NetRun run;
    run.Meta(protocol, encrypt);
    const auto body = KilobyteEcho();
    std::size_t bodyBytes = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < 1000; ++i) {
            auto echo = std::make_shared<EchoRequest>(*body);
            echo->Request([&](const EchoRequest&) { ++done; }, [&](const WebRequestErrorException&) { ++done; });
        }
        run.Until([&] { return done == 1000; });
    }
    bodyBytes = ApiManager::Serialize(*body, ApiManager::requestMeta()).size();
    state.counters["frames_per_request"] =
        static_cast<double>(run.frames) / (1000.0 * static_cast<double>(state.iterations()));
    state.counters["requests_per_s"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["body_bytes"] = static_cast<double>(bodyBytes);
}

void Codec(benchmark::State& state, PacketProtocolCode protocol, PacketEncryptCode encrypt) {
    NetRun run;
    run.Meta(protocol, encrypt);
    const auto body = KilobyteEcho();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = ApiManager::Serialize(*body, ApiManager::requestMeta());
        EchoRequest back;
        ApiManager::Deserialize(encoded, ApiManager::requestMeta(), back);
        bytes = encoded.size();
        benchmark::DoNotOptimize(back.message.size());
    }
    state.counters["body_bytes"] = static_cast<double>(bytes);
}

void CouponSends(benchmark::State& state) {
    NetRun run;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < 200; ++i) {
            Network::APIUseCouponReq req{std::string("device-") + std::to_string(i)};
            req.coupon_id = "WELCOME50";
            Network::NetworkProcesser::SendExecute(
                run.service_->baseUrl(), Network::APICommand::USE_COUPON, req,
                [&](const Network::AKConnection::Transfer& t) {
                    auto r = Network::NetworkProcesser::RecvProcess<Network::APIUseCouponRes>(
                        t, {Network::ResponseCode::COUPON_USED}, false);
                    if (!r.isRetrying) ++done;
                },
                false);
            run.Until([&] { return done == i + 1; });
        }
    }
    state.counters["frames_per_send"] =
        static_cast<double>(run.frames) / (200.0 * static_cast<double>(state.iterations()));
    state.counters["sends_per_s"] =
        benchmark::Counter(200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(EchoRequests, json, PacketProtocolCode::JSON, PacketEncryptCode::OFF)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(EchoRequests, json_encrypted, PacketProtocolCode::JSON, PacketEncryptCode::ON)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(EchoRequests, msgpack_encrypted, PacketProtocolCode::MSG_PACK, PacketEncryptCode::ON)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Codec, json, PacketProtocolCode::JSON, PacketEncryptCode::OFF)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Codec, json_encrypted, PacketProtocolCode::JSON, PacketEncryptCode::ON)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Codec, msgpack_encrypted, PacketProtocolCode::MSG_PACK, PacketEncryptCode::ON)->Unit(benchmark::kMicrosecond);
BENCHMARK(CouponSends)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
