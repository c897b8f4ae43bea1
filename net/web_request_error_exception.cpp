/*
 * Composes the message once, in the constructor, from the code and the text, so that what() only
 * returns a pointer into a stored string and can stay noexcept.
 */
#include "net/web_request_error_exception.h"

#include <utility>

namespace Brevik::Api {

// Codes outside the table, such as 0 or an API error code, fall to the default; the constructor
// takes the empty result as the sign to print the number instead.
std::string WebRequestErrorException::StatusName(std::int64_t code) {
    switch (code) {
        case 100: return "Continue";
        case 101: return "SwitchingProtocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "NonAuthoritativeInformation";
        case 204: return "NoContent";
        case 205: return "ResetContent";
        case 206: return "PartialContent";
        case 300: return "MultipleChoices";
        case 301: return "MovedPermanently";
        case 302: return "Found";
        case 303: return "SeeOther";
        case 304: return "NotModified";
        case 307: return "TemporaryRedirect";
        case 308: return "PermanentRedirect";
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 405: return "MethodNotAllowed";
        case 408: return "RequestTimeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "RequestEntityTooLarge";
        case 415: return "UnsupportedMediaType";
        case 429: return "TooManyRequests";
        case 500: return "InternalServerError";
        case 501: return "NotImplemented";
        case 502: return "BadGateway";
        case 503: return "ServiceUnavailable";
        case 504: return "GatewayTimeout";
        default: return {};
    }
}

// The body reads text_, not text, because the parameter has already been moved from. Code 404 with
// "no gift" gives "NotFound : no gift"; code 0 gives "0 : no gift".
WebRequestErrorException::WebRequestErrorException(std::int64_t code, std::string text)
    : code_(code), text_(std::move(text)) {
    const std::string name = StatusName(code);
    message_ = (name.empty() ? std::to_string(code) : name) + " : " + text_;
}

}  // namespace Brevik::Api
