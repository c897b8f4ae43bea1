/*
 * Fills a request's device id at construction and formats a reply for display.
 */
#include "net/ak_records.h"

#include "app/app_uid.h"

namespace Brevik::Network {

APIRequest::APIRequest() : deviceId(AppUid::Get()) {}

std::string AKResponse::ToString() const {
    return json_string + " " + std::to_string(result) + " - " + req_url;
}

}  // namespace Brevik::Network
