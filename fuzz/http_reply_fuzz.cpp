// HTTP replies from any bytes, as a server on 127.0.0.1 sends them: the status line and
// header lines reach the web kit's parsing through curl. Every request completes once,
// within its time limit; its error and headers carry no raw control characters or line
// breaks; a redirect to another origin is never followed with the request's headers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/web/web_client.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

using namespace eng::web;

namespace {

// Answers every connection with the current reply, byte for byte, then closes it.
class RawServer {
  public:
    RawServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0)
            std::abort();
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
        thread_.detach();  // lives as long as the process
    }
    int port() const { return port_; }
    void SetReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

  private:
    void Serve() {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // The request head (bounded), then the reply.
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) break;
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            std::size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t n =
                    ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string reply_;
};

bool HasControls(const std::string& text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing may leave the machine through a proxy.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                             "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RawServer server;
    static WebClient client;
    // The first byte picks the request's shape; the rest is the reply.
    const std::uint8_t shape = size > 0 ? data[0] : 0;
    server.SetReply(size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                             : std::string());
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    auto request = (shape & 1) ? WebRequest::Head(base + "/fuzz") : WebRequest::Get(base + "/fuzz");
    request->SetTimeout(3);
    request->SetRedirectLimit(shape & 2 ? 3 : 0);
    // With a header of its own, a request follows redirects within its origin only.
    request->SetRequestHeader("X-Fuzz", "1");
    request->SetMaxResponseBytes(shape & 4 ? 16 : 1 << 20);

    auto op = client.Send(request);
    int completions = 0;
    op->OnCompleted([&] { ++completions; });
    const auto start = std::chrono::steady_clock::now();
    while (!op->isDone()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(8)) std::abort();
        client.Poll();
        if (!op->isDone()) client.WaitForActivity(std::chrono::milliseconds(20));
    }
    client.Poll();
    if (completions != 1) std::abort();
    if (request->result() == Result::InProgress) std::abort();
    if (HasControls(request->error())) std::abort();
    for (const auto& [name, value] : request->GetResponseHeaders()) {
        for (const char c : name + value)
            if (c == '\r' || c == '\n') std::abort();
    }
    if (request->result() == Result::Success &&
        (request->responseCode() >= 400 || request->effectiveUrl().rfind(base + "/", 0) != 0))
        std::abort();
    return 0;
}
