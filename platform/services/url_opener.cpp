#include "platform/services/url_opener.h"

#include "platform/log/log.h"

namespace eng::services {

void LocalUrlOpener::OpenURL(std::string url) {
    if (url.empty()) {
        log::Get("Services")->warn("asked to open an empty address; nothing opened");
        return;
    }
    opened_.push_back(url);
    if (handler_)
        handler_(url);
    else
        log::Get("Services")->info("open address {}", url);
}

}  // namespace eng::services
