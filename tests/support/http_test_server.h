#pragma once
// A scriptable HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests of HTTP clients.
// It runs on its own threads (one per connection), answers every request with
// "Connection: close", records what it received, and stops cleanly in its destructor:
// delayed and hanging replies are cut short, and their connections closed unanswered.
// Plain POSIX sockets: no TLS, no library beyond the standard one.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace eng::testing {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct HttpRequestRecord {
    std::string method;
    std::string target;  // path with query, as sent
    std::string path;    // decoded path, without query
    std::string query;   // raw text after '?'
    HttpFields headers;  // in arrival order, names as sent
    std::string body;    // de-chunked
    HttpFields form;     // decoded fields of a URL-encoded form body
    HttpFields queryFields;

    // First header of that name, case-insensitive.
    std::optional<std::string> Header(std::string_view name) const;
    // First form field of that name (exact).
    std::optional<std::string> Field(std::string_view name) const;
    // Every form field of that name, in order.
    std::vector<std::string> Fields(std::string_view name) const;
};

// What a route answers.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    HttpFields headers;
    // Wait this long before answering.
    std::chrono::milliseconds delay{0};
    // Never answer: hold the connection open until the server stops.
    bool hang = false;
    // Read the request, then close the connection without a reply.
    bool drop = false;
    // Send the body with chunked transfer encoding (no Content-Length), in pieces of
    // this many bytes; 0 sends a plain Content-Length reply.
    std::size_t chunkSize = 0;
    // Send the head and only this many bytes of the body, then hold the connection
    // open until the server stops (a transfer that stalls half-way).
    std::optional<std::size_t> stallAfter;
    // Reason phrase of the status line, sent as it stands; unset: the usual one.
    std::optional<std::string> reason;

    static HttpReply Text(std::string body, int status = 200);
    static HttpReply Json(std::string body, int status = 200);
    static HttpReply Status(int status);
    static HttpReply Redirect(std::string location, int status = 302);
    static HttpReply Hang();
    static HttpReply Drop();
};

class HttpTestServer {
  public:
    // Runs on a connection thread: must be thread-safe with respect to the test.
    using Handler = std::function<HttpReply(const HttpRequestRecord&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    // baseUrl() + path (path starts with '/').
    std::string Url(std::string_view path) const;

    // Method "*" matches any method. A later route for the same method and path replaces
    // the earlier one. Unrouted requests get 404.
    void Route(std::string method, std::string path, HttpReply reply);
    void Route(std::string method, std::string path, Handler handler);

    std::vector<HttpRequestRecord> Requests() const;
    std::vector<HttpRequestRecord> RequestsTo(std::string_view path) const;
    std::size_t requestCount() const;

    // Idempotent; the destructor calls it.
    void Stop();

  private:
    struct RouteEntry {
        std::string method;
        std::string path;
        Handler handler;
    };

    void AcceptLoop();
    void Serve(int fd);
    // Blocks until `delay` passes or the server stops; true when it stopped.
    bool WaitOrStop(std::optional<std::chrono::milliseconds> delay);
    Handler FindHandler(const std::string& method, const std::string& path) const;

    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<RouteEntry> routes_;
    std::vector<HttpRequestRecord> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;
};

// A port on 127.0.0.1 where nothing listens, reserved while the object lives (the socket
// is bound but never listens), so connecting to it is refused.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }
    std::string Url(std::string_view path) const;

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Percent-decoding of URL-encoded text ('+' is a space).
std::string UrlDecode(std::string_view text);

}  // namespace eng::testing
