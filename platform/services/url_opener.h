#pragma once
// Opens an address in the device's browser or store app. An empty address opens nothing.
// Frame-loop only.
#include <functional>
#include <string>
#include <vector>

namespace eng::services {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void OpenURL(std::string url) = 0;
};

// Records each address and hands it to the handler the executable sets (it prints it);
// with no handler, the address is only recorded and logged.
class LocalUrlOpener final : public UrlOpener {
  public:
    using Handler = std::function<void(const std::string& url)>;

    void OpenURL(std::string url) override;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    Handler handler_;
    std::vector<std::string> opened_;
};

}  // namespace eng::services
