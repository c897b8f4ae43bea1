#pragma once
// WebRequestErrorException: a failure of the request layer handed to the error call-back:
// the HTTP status (0 when none arrived) or the API error code, and a text. Its message is
// "<status> : <text>", the status by its standard HTTP name when it has one.
#include <cstdint>
#include <exception>
#include <string>

namespace Brevik::Api {

class WebRequestErrorException : public std::exception {
  public:
    WebRequestErrorException(std::int64_t code, std::string text);

    const std::string& Text() const { return text_; }
    std::int64_t StatusCode() const { return code_; }
    const std::string& Message() const { return message_; }
    const std::string& ToString() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // "NotFound" for 404; empty for a code without a standard name.
    static std::string StatusName(std::int64_t code);

  private:
    std::int64_t code_;
    std::string text_;
    std::string message_;
};

}  // namespace Brevik::Api
