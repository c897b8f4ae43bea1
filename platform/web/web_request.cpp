/*
 * Holds what a request will send and what came of it, and guards when each may change. The setters
 * check their input and refuse changes once the request is sent; SendWebRequest then hands the
 * object to the WebClient of the current Runtime. From there the client drives it, setting
 * `sent_`, `client_` and `done_`, while Abort goes back through `client_` if a transfer is
 * running. `result_` is set when the transfer ends and `done_` later, when the client completes
 * the operation.
 */
#include "platform/web/web_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/runtime/runtime.h"
#include "platform/web/web_client.h"
#include "platform/web/web_request_operation.h"

namespace eng::web {
namespace {

// Letters, digits and the punctuation HTTP allows in a token. The parameter is unsigned because
// isalnum is undefined for negative values other than EOF.
bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

// Used for methods and header names; it refuses the empty string as well as spaces, colons and
// line breaks, which would alter the request's structure.
bool IsToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return IsTokenChar(static_cast<unsigned char>(c));
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view ToString(Result result) {
    switch (result) {
        case Result::InProgress:
            return "InProgress";
        case Result::Success:
            return "Success";
        case Result::ConnectionError:
            return "ConnectionError";
        case Result::ProtocolError:
            return "ProtocolError";
        case Result::DataProcessingError:
            return "DataProcessingError";
        case Result::Aborted:
            return "Aborted";
        case Result::TimedOut:
            return "TimedOut";
    }
    // Reached for a value outside the enumerators; having no default label lets compilers warn
    // about a missing case.
    return "Unknown";
}

// The method is checked here, but the URL is stored as given.
WebRequest::WebRequest(Key, std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {
    if (!IsToken(method_))
        throw std::invalid_argument("WebRequest: invalid HTTP method '" + method_ + "'");
}

// Every factory goes through here, so a request is owned by a shared_ptr from the start, which
// shared_from_this in SendWebRequest depends on.
std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    return std::make_shared<WebRequest>(Key{}, std::move(url), std::move(method));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Create(std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return Create(std::move(url), "HEAD");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return Post(std::move(url), form.Encode(), std::string(WebForm::kContentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    auto r = Create(std::move(url), "POST");
    r->SetBody(std::move(body), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body,
                                            std::string contentType) {
    auto r = Create(std::move(url), "PUT");
    r->SetBody(std::move(body), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Patch(std::string url, std::string body,
                                              std::string contentType) {
    auto r = Create(std::move(url), "PATCH");
    r->SetBody(std::move(body), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
    return Create(std::move(url), "DELETE");
}

// Called first in each setter, so a request already sent is left untouched.
void WebRequest::RequireNotSent() const {
    if (sent_) throw std::logic_error("WebRequest: cannot change a request that was already sent");
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    RequireNotSent();
    if (!IsToken(name))
        throw std::invalid_argument("WebRequest: invalid header name '" + std::string(name) + "'");
    // The explicit length 3 keeps the NUL in the search set; built from the plain literal, the
    // view would end before it. A line break let through could start a header of its own.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        // The value is not repeated: it may be a credential.
        throw std::invalid_argument("WebRequest: header '" + std::string(name) +
                                    "' has a line break in its value");
    }
    // Names compare without regard to case, so a second set replaces the value. The first spelling
    // stays: "Accept" followed by "accept" leaves one header named "Accept".
    for (auto& [key, existing] : requestHeaders_) {
        if (EqualsNoCase(key, name)) {
            existing = std::string(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [key, value] : requestHeaders_) {
        if (EqualsNoCase(key, name)) return value;
    }
    return std::nullopt;
}

void WebRequest::SetBody(std::string bytes, std::string contentType) {
    RequireNotSent();
    // The content type is checked before anything is stored, so a refused call keeps the previous
    // body.
    if (contentType.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw std::invalid_argument("WebRequest: content type has a line break");
    }
    body_ = std::move(bytes);
    bodyContentType_ = std::move(contentType);
    // A separate flag because an empty body is still a body, distinct from none having been set.
    hasBody_ = true;
}

void WebRequest::SetTimeout(double seconds) {
    RequireNotSent();
    // The negated form refuses NaN as well as negative numbers. A stored 0 switches the limit off
    // for this request, whereas never calling this leaves the client's default in force.
    if (!(seconds >= 0.0))
        throw std::invalid_argument("WebRequest: timeout must be 0 or more seconds");
    timeout_ = seconds;
}

void WebRequest::SetConnectTimeout(double seconds) {
    RequireNotSent();
    if (!(seconds >= 0.0))
        throw std::invalid_argument("WebRequest: connect timeout must be 0 or more seconds");
    connectTimeout_ = seconds;
}

void WebRequest::SetRedirectLimit(int limit) {
    RequireNotSent();
    if (limit < 0) throw std::invalid_argument("WebRequest: redirect limit must be 0 or more");
    redirectLimit_ = limit;
}

void WebRequest::SetMaxResponseBytes(std::uint64_t bytes) {
    RequireNotSent();
    // Overrides the client's default cap for this request alone.
    maxResponseBytes_ = bytes;
}

void WebRequest::SetDownloadFile(std::filesystem::path path) {
    RequireNotSent();
    // A path such as "out/" has no last component and is refused here, before any transfer starts.
    if (path.filename().empty()) {
        throw std::invalid_argument("WebRequest: download path '" + path.string() +
                                    "' does not name a file");
    }
    downloadFile_ = std::move(path);
}

std::shared_ptr<WebRequestOperation> WebRequest::SendWebRequest() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
        throw std::logic_error("WebRequest::SendWebRequest: no Runtime on this thread");
    // Passing a shared pointer lets the operation keep the request alive even if the caller drops
    // its own.
    return runtime->Service<WebClient>().Send(shared_from_this());
}

void WebRequest::Abort() {
    // A request that already has an outcome keeps it, including one that has ended but waits for
    // the client to complete it.
    if (done_ || result_ != Result::InProgress) return;
    // An unsent request just records the abort. It can still be sent; the client then completes it
    // as Aborted without starting a transfer.
    if (!sent_) {
        SetOutcome(Result::Aborted, "Request aborted");
        return;
    }
    if (client_ != nullptr) client_->Abort(*this);
}

// Repeated headers are joined in order of arrival: values "a" and "b" give "a, b". No match gives
// nullopt, while a header present with an empty value gives an empty string.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> out;
    for (const auto& [key, value] : responseHeaders_) {
        if (!EqualsNoCase(key, name)) continue;
        if (out) {
            *out += ", ";
            *out += value;
        } else {
            out = value;
        }
    }
    return out;
}

float WebRequest::uploadProgress() const {
    // With nothing to upload this is 1 from the start, not 0.
    if (done_ || !hasBody_ || body_.empty()) return 1.0f;
    if (uploadTotal_ == 0) return 0.0f;
    // The division is done in double and capped at 1: 50 of 200 bytes gives 0.25.
    return std::min(1.0f, static_cast<float>(static_cast<double>(uploaded_) /
                                             static_cast<double>(uploadTotal_)));
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    // An unknown total reads as 0 and avoids dividing by zero; such a download stays at 0 until it
    // is done and then jumps to 1.
    if (downloadTotal_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloadWire_) /
                                             static_cast<double>(downloadTotal_)));
}

// Leaves `done_` alone: the outcome can be known before the operation completes, and
// WebClient::Poll sets that flag.
void WebRequest::SetOutcome(Result result, std::string error) {
    result_ = result;
    error_ = std::move(error);
}

}  // namespace eng::web
