#pragma once
// CachedDownloadHandler keeps each body it received with its entity tag in a cache
// folder (default: the app's temporary cache path + "/WebCache/"), named after the
// Base64 SHA-1 of the address ("/" as "_") with "_d" (body) and "_e" (tag). A reply 200
// stores the body, then the tag, each atomically (a crash never pairs a tag with an old
// or partial body); a 304 answers from the stored body, and without one gives no data
// and an error line. WebRequestHeaders::ApplyCache sends "If-None-Match" when both files
// of the address exist. Frame-loop only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace eng::web {
class WebRequest;
}

namespace Brevik::Network {

class CachedDownloadHandler {
  public:
    static constexpr const char* kLogPrefix = "[WebRequestCaching] ";
    static constexpr const char* kBodySuffix = "_d";
    static constexpr const char* kTagSuffix = "_e";

    explicit CachedDownloadHandler(std::shared_ptr<eng::web::WebRequest> request,
                                   std::filesystem::path cacheFolder = {});

    std::filesystem::path GetCachePath(const std::string& address) const;
    std::optional<std::string> GetEtag(const std::string& address) const;
    std::optional<std::string> LoadCache(const std::string& address) const;
    void SaveCache(const std::string& address, const std::string& tag, const std::string& body) const;

    bool IsCompleted() const;
    // The result once the request is done: the body (200), the stored body (304), or none.
    // std::logic_error before completion. A second read gives the same bytes.
    const std::optional<std::string>& Data();

  private:
    std::shared_ptr<eng::web::WebRequest> request_;
    std::filesystem::path folder_;
    bool made_ = false;
    std::optional<std::string> data_;
};

struct WebRequestHeaders {
    static void ApplyCache(eng::web::WebRequest& request, const CachedDownloadHandler& handler);
};

}  // namespace Brevik::Network
