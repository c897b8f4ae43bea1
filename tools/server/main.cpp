// brevik-server --data DIR [--port N] [--host 127.0.0.1] [--ready-file F]
// Serves the game's local HTTP service until SIGINT or SIGTERM (exit 0). Once listening it
// writes F atomically ({"port", "pid"}) and prints its address. A bad data folder or file:
// one line naming it, exit 2.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "tools/server/brevik_server.h"

int main(int argc, char** argv) {
    CLI::App app{"brevik-server: the game's local HTTP service"};
    std::string data;
    std::string host = "127.0.0.1";
    int port = 0;
    std::string readyFile;
    app.add_option("--data", data, "data folder")->required();
    app.add_option("--port", port, "port (0: ephemeral)")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "address to bind (127.0.0.1 only)");
    app.add_option("--ready-file", readyFile, "written once listening");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    // The service prints its own lines; the kits' notes stay out of them.
    eng::log::SetLevel(eng::log::Level::Warn);

    // Signals are taken by one waiting thread (this one), never by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::unique_ptr<Brevik::Server::BrevikServer> server;
    try {
        Brevik::Server::BrevikServer::Options options;
        options.dataDir = data;
        options.host = host;
        options.port = port;
        server = std::make_unique<Brevik::Server::BrevikServer>(options);
        port = server->Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brevik-server: %s\n", e.what());
        return 2;
    }
    if (!readyFile.empty()) {
        try {
            const nlohmann::json ready{{"port", port}, {"pid", static_cast<long>(getpid())}};
            eng::storage::WriteFileAtomic(readyFile, ready.dump());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brevik-server: ready file %s: %s\n", readyFile.c_str(), e.what());
            server->Stop();
            return 2;
        }
    }
    std::printf("brevik-server: listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server->Stop();
    return 0;
}
