#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace eng::testing {
namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 256 * 1024 * 1024;
// A client that goes silent this long mid-request is given up on.
constexpr int kIdleLimitMs = 10'000;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::runtime_error(std::string("HttpTestServer: ") + what + ": " + std::strerror(errno));
}

HttpFields ParseUrlEncoded(std::string_view text) {
    HttpFields out;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                out.emplace_back(UrlDecode(pair), std::string());
            } else {
                out.emplace_back(UrlDecode(pair.substr(0, eq)), UrlDecode(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

// Blocking I/O on one connection that gives up when the server stops.
class Connection {
  public:
    Connection(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}
    ~Connection() { ::close(fd_); }

    // Appends what arrives to buffer_; false on close, error, idle limit or stop.
    bool ReadMore() {
        if (!WaitFor(POLLIN)) return false;
        char chunk[16 * 1024];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    bool WriteAll(std::string_view data) {
        while (!data.empty()) {
            if (!WaitFor(POLLOUT)) return false;
            const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads through the end of the header block; returns the block without the blank line.
    std::optional<std::string> ReadHead() {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::string head = buffer_.substr(0, end);
                buffer_.erase(0, end + 4);
                return head;
            }
            if (buffer_.size() > kMaxHeaderBytes || !ReadMore()) return std::nullopt;
        }
    }

    std::optional<std::string> ReadExactly(std::size_t n) {
        while (buffer_.size() < n) {
            if (!ReadMore()) return std::nullopt;
        }
        std::string out = buffer_.substr(0, n);
        buffer_.erase(0, n);
        return out;
    }

    std::optional<std::string> ReadLine() {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            if (buffer_.size() > kMaxHeaderBytes || !ReadMore()) return std::nullopt;
        }
    }

    std::optional<std::string> ReadChunked() {
        std::string body;
        for (;;) {
            auto line = ReadLine();
            if (!line) return std::nullopt;
            std::size_t size = 0;
            try {
                size = std::stoul(*line, nullptr, 16);
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (size == 0) {
                // Trailers up to the blank line.
                for (;;) {
                    auto trailer = ReadLine();
                    if (!trailer) return std::nullopt;
                    if (trailer->empty()) return body;
                }
            }
            if (body.size() + size > kMaxBodyBytes) return std::nullopt;
            auto data = ReadExactly(size + 2);
            if (!data) return std::nullopt;
            body.append(*data, 0, size);
        }
    }

  private:
    bool WaitFor(short events) {
        for (;;) {
            pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
            const int r = ::poll(fds, 2, kIdleLimitMs);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            if (fds[1].revents != 0) return false;
            return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
        }
    }

    int fd_;
    int wakeFd_;
    std::string buffer_;
};

}  // namespace

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(
                static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> HttpRequestRecord::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsNoCase(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> HttpRequestRecord::Field(std::string_view name) const {
    for (const auto& [key, value] : form) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::vector<std::string> HttpRequestRecord::Fields(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [key, value] : form) {
        if (key == name) out.push_back(value);
    }
    return out;
}

HttpReply HttpReply::Text(std::string body, int status) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::Json(std::string body, int status) {
    HttpReply r = Text(std::move(body), status);
    r.contentType = "application/json";
    return r;
}

HttpReply HttpReply::Status(int status) {
    return Text(std::string(), status);
}

HttpReply HttpReply::Redirect(std::string location, int status) {
    HttpReply r = Status(status);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

HttpReply HttpReply::Hang() {
    HttpReply r;
    r.hang = true;
    return r;
}

HttpReply HttpReply::Drop() {
    HttpReply r;
    r.drop = true;
    return r;
}

HttpTestServer::HttpTestServer() {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) ThrowErrno("pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) ThrowErrno("socket");
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ThrowErrno("bind");
    if (::listen(listenFd_, 64) != 0) ThrowErrno("listen");
    socklen_t len = sizeof addr;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        ThrowErrno("getsockname");
    port_ = ntohs(addr.sin_port);

    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    Stop();
}

void HttpTestServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    stopped_.notify_all();
    const char byte = 1;
    // The pipe stays readable from now on, which wakes every poll for good.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string HttpTestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string HttpTestServer::Url(std::string_view path) const {
    return baseUrl() + std::string(path);
}

void HttpTestServer::Route(std::string method, std::string path, HttpReply reply) {
    Route(std::move(method), std::move(path),
          [reply = std::move(reply)](const HttpRequestRecord&) { return reply; });
}

void HttpTestServer::Route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    for (auto& route : routes_) {
        if (route.method == method && route.path == path) {
            route.handler = std::move(handler);
            return;
        }
    }
    routes_.push_back({std::move(method), std::move(path), std::move(handler)});
}

std::vector<HttpRequestRecord> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<HttpRequestRecord> HttpTestServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<HttpRequestRecord> out;
    for (const auto& r : requests_) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

std::size_t HttpTestServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

HttpTestServer::Handler HttpTestServer::FindHandler(const std::string& method,
                                                    const std::string& path) const {
    std::lock_guard lock(mutex_);
    const RouteEntry* any = nullptr;
    for (const auto& route : routes_) {
        if (route.path != path) continue;
        if (route.method == method) return route.handler;
        if (route.method == "*") any = &route;
    }
    if (any != nullptr) return any->handler;
    return [](const HttpRequestRecord&) { return HttpReply::Text("no route", 404); };
}

bool HttpTestServer::WaitOrStop(std::optional<std::chrono::milliseconds> delay) {
    std::unique_lock lock(mutex_);
    if (delay) return stopped_.wait_for(lock, *delay, [this] { return stopping_; });
    stopped_.wait(lock, [this] { return stopping_; });
    return true;
}

void HttpTestServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void HttpTestServer::Serve(int fd) {
    Connection conn(fd, wakeRead_);
    auto head = conn.ReadHead();
    if (!head) return;

    HttpRequestRecord record;
    std::string_view rest = *head;
    const std::size_t lineEnd = rest.find("\r\n");
    const std::string_view requestLine = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 2);
    {
        const std::size_t sp1 = requestLine.find(' ');
        const std::size_t sp2 =
            requestLine.find(' ', sp1 == std::string_view::npos ? sp1 : sp1 + 1);
        if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return;
        record.method = std::string(requestLine.substr(0, sp1));
        record.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    }
    const std::size_t q = record.target.find('?');
    record.path = UrlDecode(std::string_view(record.target).substr(0, q));
    if (q != std::string::npos) {
        record.query = record.target.substr(q + 1);
        record.queryFields = ParseUrlEncoded(record.query);
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        record.headers.emplace_back(std::string(line.substr(0, colon)),
                                    Trim(line.substr(colon + 1)));
    }

    if (auto expect = record.Header("Expect"); expect && EqualsNoCase(*expect, "100-continue")) {
        if (!conn.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) return;
    }
    if (auto te = record.Header("Transfer-Encoding"); te && EqualsNoCase(*te, "chunked")) {
        auto body = conn.ReadChunked();
        if (!body) return;
        record.body = std::move(*body);
    } else if (auto cl = record.Header("Content-Length")) {
        std::size_t length = 0;
        try {
            length = std::stoul(*cl);
        } catch (const std::exception&) {
            return;
        }
        if (length > kMaxBodyBytes) return;
        auto body = conn.ReadExactly(length);
        if (!body) return;
        record.body = std::move(*body);
    }
    if (auto ct = record.Header("Content-Type");
        ct && ct->rfind("application/x-www-form-urlencoded", 0) == 0) {
        record.form = ParseUrlEncoded(record.body);
    }

    const Handler handler = FindHandler(record.method, record.path);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(record);
    }
    HttpReply reply;
    try {
        reply = handler(record);
    } catch (const std::exception& e) {
        reply = HttpReply::Text(std::string("handler failed: ") + e.what(), 500);
    }

    if (reply.drop) return;
    if (reply.hang) {
        WaitOrStop(std::nullopt);
        return;
    }
    if (reply.delay.count() > 0 && WaitOrStop(reply.delay)) return;

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                      (reply.reason ? *reply.reason : std::string(ReasonPhrase(reply.status))) +
                      "\r\n";
    bool hasContentType = false;
    for (const auto& [key, value] : reply.headers) {
        if (EqualsNoCase(key, "Content-Type")) hasContentType = true;
        out += key + ": " + value + "\r\n";
    }
    if (!hasContentType && !reply.contentType.empty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    const bool bodyAllowed =
        reply.status != 204 && reply.status != 304 && !(reply.status >= 100 && reply.status < 200);
    const bool chunked = bodyAllowed && reply.chunkSize > 0;
    if (chunked) {
        out += "Transfer-Encoding: chunked\r\n";
    } else if (bodyAllowed) {
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    if (bodyAllowed && record.method != "HEAD") {
        if (chunked) {
            char size[32];
            for (std::size_t at = 0; at < reply.body.size(); at += reply.chunkSize) {
                const std::size_t n = std::min(reply.chunkSize, reply.body.size() - at);
                std::snprintf(size, sizeof size, "%zx\r\n", n);
                out += size;
                out.append(reply.body, at, n);
                out += "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            out += reply.body;
        }
    }
    if (reply.stallAfter) {
        const std::size_t headEnd = out.find("\r\n\r\n") + 4;
        out.resize(std::min(out.size(), headEnd + *reply.stallAfter));
        if (conn.WriteAll(out)) WaitOrStop(std::nullopt);
        return;
    }
    if (!conn.WriteAll(out)) return;
    ::shutdown(fd, SHUT_WR);
    // Let the client read everything before the close, so it never sees a reset instead.
    while (conn.ReadMore()) {
    }
}

ClosedPort::ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) ThrowErrno("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ThrowErrno("bind");
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        ThrowErrno("getsockname");
    port_ = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() {
    ::close(fd_);
}

std::string ClosedPort::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace eng::testing
