/*
 * Runs one HTTP request on a curl easy handle and writes progress, headers, body and outcome into
 * its WebRequest. The constructor sets up the handle; while it is driven, curl calls OnHeader,
 * OnWrite and OnProgress, and the transfer ends with Finish() for a curl result or Fail() for one
 * chosen by the caller. Exceptions must not cross curl's C frames, so the header and body
 * callbacks record sinkError_ or redirectError_ and return 0 to stop; Finish() looks at those
 * before curl's code. A file download goes to a temporary file that replaces the target on
 * success.
 */
#include "platform/web/transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/web/web_request_operation.h"

namespace eng::web {
namespace {

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// A header's name or value as the reply's reader gets it: a bare CR, LF or NUL inside
// (curl passes them on) becomes a space, as HTTP asks of a recipient that keeps the field.
std::string FieldText(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

// curl_easy_setopt is variadic, so `auto` hands the value on with exactly the type the caller
// wrote. Callers must pass a long (1L or a cast) or a curl_off_t where the option expects one; a
// plain int would be read with the wrong size where long is wider.
void SetOption(CURL* easy, CURLoption option, auto value) {
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK) {
        throw std::runtime_error(std::string("web request setup failed: ") +
                                 curl_easy_strerror(code));
    }
}

void AppendHeader(curl_slist*& list, const std::string& line) {
    // On failure curl_slist_append returns null and leaves the old list intact. `list` changes
    // only after the check, so the constructor can still free what was built.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) throw std::bad_alloc();
    list = grown;
}

bool HasHeader(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        // Header names match whatever their case: "content-type" equals "Content-Type". The casts
        // are needed because std::tolower is undefined for a negative char.
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return true;
        }
    }
    return false;
}

// Scheme, lower-case host and port (the scheme's default when none is given) of a URL
// handle; false when one cannot be read.
bool OriginOf(CURLU* url, std::string& out) {
    out.clear();
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        // With CURLU_DEFAULT_PORT an https address without a port and one with port 443 both give
        // "https|host|443|".
        if (curl_url_get(url, part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) !=
            CURLUE_OK)
            return false;
        std::string piece(text);
        curl_free(text);
        std::transform(piece.begin(), piece.end(), piece.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        out += piece;
        out += '|';
    }
    return true;
}

// Flushes the folder's entry so that a rename in it survives a crash. This is best effort: the
// file is already in place by then, so a failure is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Cuts an address down for messages. For "user:pw@host/a?k=1" there is no scheme, so start is 0;
// rest is "user:pw@host/a" and the result is "host/a".
std::string UrlForLog(std::string_view url) {
    std::size_t start = 0;
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) start = scheme + 3;
    const std::size_t end = url.find_first_of("?#", start);
    std::string_view rest =
        url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    // The last '@' ends the user info, so a password that holds an '@' is dropped whole. The
    // search covers only the part before the first slash, so an '@' in the path stays.
    const std::size_t at = authority.rfind('@');
    std::string out(url.substr(0, start));
    if (at != std::string_view::npos) {
        out += authority.substr(at + 1);
    } else {
        out += authority;
    }
    if (slash != std::string_view::npos) out += rest.substr(slash);
    return out;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // controls; with it they pass unchanged, which keeps UTF-8 whole. A newline becomes the
        // four characters \x0a and cannot break a log line.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// "Cannot connect" with the detail "refused\n" becomes "Cannot connect (refused)". A null, empty
// or blank detail leaves the text as it was.
std::string WithDetail(std::string text, const char* detail) {
    if (detail != nullptr && detail[0] != '\0') {
        std::string_view d = TrimView(detail);
        if (!d.empty()) text += " (" + EscapeControls(d) + ")";
    }
    return text;
}

// An address that cannot be read gives false, which makes RefusesRedirect() refuse. Going from
// http to https on the same host also counts as another origin, since both scheme and default port
// differ.
bool SameOrigin(const std::string& from, const std::string& location) {
    CURLU* base = curl_url();
    CURLU* target = curl_url();
    bool same = false;
    if (base != nullptr && target != nullptr &&
        curl_url_set(base, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
        curl_url_set(target, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
        // Resolves a relative location against the current address, as curl does.
        curl_url_set(target, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
        std::string a;
        std::string b;
        same = OriginOf(base, a) && OriginOf(target, b) && a == b;
    }
    curl_url_cleanup(base);
    curl_url_cleanup(target);
    return same;
}

Transfer::Transfer(std::shared_ptr<WebRequestOperation> operation, std::uint64_t maxResponseBytes,
                   double startTime, double timeLimit, double connectLimit)
    : operation_(std::move(operation)),
      maxResponseBytes_(maxResponseBytes),
      startTime_(startTime),
      timeLimit_(timeLimit),
      connectLimit_(connectLimit) {
    easy_ = curl_easy_init();
    if (easy_ == nullptr)
        throw std::runtime_error("web request setup failed: cannot create a curl handle");
    // When a constructor throws, the destructor does not run, so the handle and the part of the
    // header list already built are freed here.
    try {
        Configure();
    } catch (...) {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headerList_);
        throw;
    }
}

Transfer::~Transfer() {
    // The handle goes first because it still refers to headerList_ and errorBuffer_. A transfer
    // destroyed before it finished also loses its temporary file here.
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
    DiscardFile();
}

WebRequest& Transfer::request() const {
    return *operation_->webRequest();
}

void Transfer::Configure() {
    WebRequest& r = request();
    // Lets code that holds just the handle find its Transfer. curl keeps this pointer, the one to
    // errorBuffer_ and the callback data as they are, so the object must stay at its address while
    // the handle lives.
    SetOption(easy_, CURLOPT_PRIVATE, static_cast<void*>(this));
    SetOption(easy_, CURLOPT_URL, r.url_.c_str());
    // Keeps curl from using signals for timeouts; they would act on the whole process, not just
    // this transfer.
    SetOption(easy_, CURLOPT_NOSIGNAL, 1L);
    SetOption(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    SetOption(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (r.redirectLimit_ > 0) {
        SetOption(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        SetOption(easy_, CURLOPT_MAXREDIRS, static_cast<long>(r.redirectLimit_));
    } else {
        SetOption(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // Every encoding curl can decode; size limits apply to the decoded body.
    SetOption(easy_, CURLOPT_ACCEPT_ENCODING, "");
    SetOption(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    SetOption(easy_, CURLOPT_HEADERDATA, static_cast<void*>(this));
    SetOption(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    SetOption(easy_, CURLOPT_WRITEDATA, static_cast<void*>(this));
    SetOption(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    SetOption(easy_, CURLOPT_XFERINFODATA, static_cast<void*>(this));
    // curl calls the progress function only when NOPROGRESS is 0.
    SetOption(easy_, CURLOPT_NOPROGRESS, 0L);
    // Seconds become milliseconds: 2.5 gives 2500. The cap of 1e9 keeps the cast within a 32-bit
    // long. Zero or less leaves curl's own default in force.
    if (connectLimit_ > 0.0) {
        SetOption(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                  static_cast<long>(std::min(connectLimit_ * 1000.0, 1e9)));
    }
    // A limit at or above curl_off_t's maximum is not passed on, since a larger one would not fit
    // the cast. To curl a limit of 0 means none; Write() still refuses the first byte in that
    // case.
    if (maxResponseBytes_ < static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max())) {
        // Refuses early when the announced length is already too big.
        SetOption(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
    }

    if (r.hasBody_) {
        // curl reads body_ in place and makes no copy, so it must not change until the transfer
        // ends. The explicit size lets the body contain NUL bytes. POSTFIELDS turns the request
        // into a POST, so another method has to replace the verb: a PUT sets CUSTOMREQUEST to
        // "PUT".
        SetOption(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_.size()));
        SetOption(easy_, CURLOPT_POSTFIELDS, r.body_.data());
        if (r.method_ != "POST") SetOption(easy_, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
        r.uploadTotal_ = r.body_.size();
    } else if (r.method_ == "GET") {
        SetOption(easy_, CURLOPT_HTTPGET, 1L);
    } else if (r.method_ == "HEAD") {
        // Setting only the verb to HEAD would leave curl waiting for a body that such a reply does
        // not carry.
        SetOption(easy_, CURLOPT_NOBODY, 1L);
    } else if (r.method_ == "POST") {
        SetOption(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        SetOption(easy_, CURLOPT_POSTFIELDS, "");
    } else {
        SetOption(easy_, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
    }

    for (const auto& [name, value] : r.requestHeaders_) {
        // "Name;" is curl's way to send a header with an empty value.
        AppendHeader(headerList_, value.empty() ? name + ";" : name + ": " + value);
    }
    // bodyContentType_ is a default: a Content-Type among the request's own headers wins.
    if (r.hasBody_ && !r.bodyContentType_.empty() &&
        !HasHeader(r.requestHeaders_, "Content-Type")) {
        AppendHeader(headerList_, "Content-Type: " + r.bodyContentType_);
    }
    // No "Expect: 100-continue" round trip before a body.
    if (!HasHeader(r.requestHeaders_, "Expect")) AppendHeader(headerList_, "Expect:");
    SetOption(easy_, CURLOPT_HTTPHEADER, headerList_);
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    // `data` is not NUL-terminated, so n is its only end. "ETag: x\r\n" is stored as the pair
    // "ETag" and "x"; a line with no colon is skipped. Returning anything but n stops the
    // transfer.
    const std::size_t n = size * count;
    try {
        std::string_view line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        WebRequest& r = t->request();
        if (line.starts_with("HTTP/")) {
            // A new reply (after a redirect or an interim 1xx): only the last one counts.
            t->statusLine_ = EscapeControls(line);
            r.responseHeaders_.clear();
        } else if (line.empty()) {
        } else if (line.front() == ' ' || line.front() == '\t') {
            // A line that starts with a space or tab continues the previous header's value, joined
            // by one space. With no header before it, the line is dropped.
            if (!r.responseHeaders_.empty()) {
                r.responseHeaders_.back().second += " ";
                r.responseHeaders_.back().second += FieldText(TrimView(line));
            }
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            r.responseHeaders_.emplace_back(FieldText(TrimView(line.substr(0, colon))),
                                            FieldText(TrimView(line.substr(colon + 1))));
            if (t->RefusesRedirect(r.responseHeaders_.back())) return 0;
        }
        return n;
    } catch (...) {
        t->sinkError_ = "Out of memory while reading the response headers";
        return 0;
    }
}

bool Transfer::RefusesRedirect(const std::pair<std::string, std::string>& header) {
    WebRequest& r = request();
    // Runs as the Location header arrives, before curl follows it. There is nothing to refuse when
    // redirects are not followed or when the request has no headers of its own to pass on.
    if (r.redirectLimit_ == 0 || r.requestHeaders_.empty()) return false;
    if (!HasHeader({header}, "Location")) return false;
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    // Location can also come with a reply that is no redirect, such as 201, so the status is
    // checked as well.
    if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
    char* current = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current)
        return false;
    // curl would send the request's own headers (an API key) to wherever the reply points.
    if (SameOrigin(current, header.second)) return false;
    redirectError_ = "Redirect to another origin refused: the request carries its own headers (" +
                     EscapeControls(UrlForLog(header.second)) + ")";
    return true;
}

std::size_t Transfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    try {
        return t->Write(data, size * count);
    } catch (...) {
        t->sinkError_ = "Out of memory while reading the response body";
        return 0;
    }
}

int Transfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                         curl_off_t ulNow) {
    WebRequest& r = static_cast<Transfer*>(self)->request();
    // An unknown download total is stored as 0, while an upload total of 0 is not copied, so it
    // cannot wipe the body size set in Configure(). downloadWire_ counts bytes as they travel; for
    // a compressed reply it differs from downloaded_, which Write() counts after decoding.
    // Returning 0 lets the transfer go on.
    r.downloadTotal_ = dlTotal > 0 ? static_cast<std::uint64_t>(dlTotal) : 0;
    r.downloadWire_ = dlNow > 0 ? static_cast<std::uint64_t>(dlNow) : 0;
    if (ulTotal > 0) r.uploadTotal_ = static_cast<std::uint64_t>(ulTotal);
    r.uploaded_ = ulNow > 0 ? static_cast<std::uint64_t>(ulNow) : 0;
    return 0;
}

std::size_t Transfer::Write(const char* data, std::size_t size) {
    WebRequest& r = request();
    // The choice waits for the first piece of body, when the status is known, and then holds for
    // the whole reply.
    if (!sinkChosen_) {
        sinkChosen_ = true;
        long code = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        // An error reply's body is kept in memory so the caller can read it; the file
        // only ever receives a body that may become the result.
        toFile_ = r.downloadFile_.has_value() && code < 400;
        if (toFile_ && !OpenTempFile()) return 0;
    }
    // Subtracting avoids the overflow that adding could cause, and relies on downloaded_ never
    // passing the limit. With a limit of 10 and 8 received, a piece of 2 is taken, while a piece
    // of 3 is refused whole.
    if (size > maxResponseBytes_ - r.downloaded_) {
        sinkError_ =
            "Response body exceeds the limit of " + std::to_string(maxResponseBytes_) + " bytes";
        return 0;
    }
    if (toFile_) {
        const char* p = data;
        std::size_t left = size;
        while (left > 0) {
            // write() can take fewer bytes than asked, or be interrupted by a signal before it
            // takes one, so the loop goes on until the piece is stored. downloaded_ grows only
            // after that.
            const ssize_t n = ::write(fileFd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                sinkError_ = "Cannot write " + tempPath_.string() + ": " + std::strerror(errno);
                return 0;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    } else {
        r.responseBody_.append(data, size);
    }
    r.downloaded_ += size;
    return size;
}

bool Transfer::OpenTempFile() {
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. For the target "a/b.png" the pattern is "a/.b.png.download-XXXXXX".
    const std::filesystem::path& target = *request().downloadFile_;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        sinkError_ = "Cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // Appended, not "." + name: g++ 12 at -O3 misreads that as an overlapping copy.
    std::string leaf = ".";
    leaf += target.filename().string();
    leaf += ".download-XXXXXX";
    std::string pattern = (folder / leaf).string();
    // mkostemp replaces the X's in place, so it needs a writable, NUL-terminated buffer, and the
    // final name is read back from it. It creates the file for its owner alone; fchmod then lets
    // others read it.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        sinkError_ =
            "Cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    fileFd_ = fd;
    tempPath_ = name.data();
    return true;
}

bool Transfer::CommitFile() {
    // Write() was not called, so no file has been opened yet.
    if (!sinkChosen_) {
        // Empty body: the target still becomes an (empty) file.
        sinkChosen_ = true;
        toFile_ = true;
        if (!OpenTempFile()) return false;
    }
    if (!toFile_) return true;
    const std::filesystem::path& target = *request().downloadFile_;
    // The data is synced before the rename, so the target's name does not come to point at content
    // that has not reached the disk. If a step up to the rename fails, the old target stays, and
    // Finish() calls DiscardFile() to remove the temporary file.
    if (::fsync(fileFd_) != 0) {
        sinkError_ = "Cannot write " + tempPath_.string() + ": " + std::strerror(errno);
        return false;
    }
    const int closed = ::close(fileFd_);
    // Reset before the result is checked: the descriptor must not be closed again, as
    // DiscardFile() would do after a failed close.
    fileFd_ = -1;
    if (closed != 0) {
        sinkError_ = "Cannot write " + tempPath_.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tempPath_, target, ec);
    if (ec) {
        sinkError_ = "Cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves DiscardFile() in the
    // destructor nothing to remove.
    tempPath_.clear();
    SyncFolder(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
    return true;
}

// Can be called again at no cost, since both members are reset once handled. A failed removal is
// ignored, so the outcome already chosen stands.
void Transfer::DiscardFile() {
    if (fileFd_ >= 0) {
        ::close(fileFd_);
        fileFd_ = -1;
    }
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

std::string Transfer::ProtocolErrorText() const {
    // Gives the reply's own line, such as "HTTP/1.1 404 Not Found", or "HTTP error 404" when none
    // was recorded.
    if (!statusLine_.empty()) return statusLine_;
    return "HTTP error " + std::to_string(request().responseCode_);
}

void Transfer::ReadFinalInfo() {
    WebRequest& r = request();
    long code = 0;
    // The code is 0 when no reply arrived.
    if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
        r.responseCode_ = static_cast<int>(code);
    char* url = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr)
        r.effectiveUrl_ = url;
    if (r.effectiveUrl_.empty()) r.effectiveUrl_ = r.url_;
}

void Transfer::Finish(CURLcode code) {
    ReadFinalInfo();
    WebRequest& r = request();
    if (code == CURLE_OK) {
        // Tested before CommitFile(), so an error reply cannot replace the target file. Codes
        // below 400 count as success, including a redirect that was not followed.
        if (r.responseCode_ >= 400) {
            DiscardFile();
            r.SetOutcome(Result::ProtocolError, ProtocolErrorText());
            return;
        }
        if (r.downloadFile_ && !CommitFile()) {
            DiscardFile();
            r.SetOutcome(Result::DataProcessingError, sinkError_);
            return;
        }
        r.SetOutcome(Result::Success, std::string());
        return;
    }
    DiscardFile();
    // When a callback stops the transfer, curl's code says only that writing failed. The recorded
    // reasons are therefore read first, and the switch handles the failures that curl found
    // itself.
    if (!redirectError_.empty()) {
        r.SetOutcome(Result::ConnectionError, redirectError_);
        return;
    }
    if (!sinkError_.empty()) {
        r.SetOutcome(Result::DataProcessingError, sinkError_);
        return;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            r.SetOutcome(Result::TimedOut, "Request timeout");
            return;
        // curl refused the reply by its size; the text is the same as in Write(), so the limit
        // reads alike whichever check caught it.
        case CURLE_FILESIZE_EXCEEDED:
            r.SetOutcome(Result::DataProcessingError, "Response body exceeds the limit of " +
                                                          std::to_string(maxResponseBytes_) +
                                                          " bytes");
            return;
        case CURLE_BAD_CONTENT_ENCODING:
            r.SetOutcome(Result::DataProcessingError,
                         WithDetail("Cannot decode the response body", errorBuffer_));
            return;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            r.SetOutcome(Result::ConnectionError,
                         WithDetail("Cannot resolve destination host", errorBuffer_));
            return;
        case CURLE_COULDNT_CONNECT:
            r.SetOutcome(Result::ConnectionError,
                         WithDetail("Cannot connect to destination host", errorBuffer_));
            return;
        case CURLE_GOT_NOTHING:
            r.SetOutcome(Result::ConnectionError, "Connection closed without a reply");
            return;
        case CURLE_TOO_MANY_REDIRECTS:
            r.SetOutcome(Result::ConnectionError,
                         WithDetail("Redirect limit exceeded", errorBuffer_));
            return;
        default:
            r.SetOutcome(Result::ConnectionError,
                         WithDetail(curl_easy_strerror(code), errorBuffer_));
            return;
    }
}

void Transfer::Fail(Result result, std::string error) {
    // Ends the transfer with a result the caller picked instead of a curl code. The status and
    // address known so far are still recorded, and a partial file is removed.
    ReadFinalInfo();
    DiscardFile();
    request().SetOutcome(result, std::move(error));
}

}  // namespace eng::web
