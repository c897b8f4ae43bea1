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
        // A query may carry a secret (a code in a mail body): only what comes before it.
        log::Get("Services")->info("open address {}", url.substr(0, url.find('?')));
}

}  // namespace eng::services
