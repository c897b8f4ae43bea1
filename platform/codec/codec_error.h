#pragma once
// Errors of the codec kit. Every decoder reports bad input with one of these; messages
// name the place (member, offset, format item) and never echo the decoded values.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng::codec {

class CodecError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Base64Error : public CodecError {
  public:
    using CodecError::CodecError;
};

class UrlEncodingError : public CodecError {
  public:
    using CodecError::CodecError;
};

// A composite format string that cannot be applied (bad syntax, index past the arguments,
// a specifier the argument does not take).
class FormatStringError : public CodecError {
  public:
    using CodecError::CodecError;
};

namespace detail {

// Member paths of error messages: "info", "info.items", "items[2].id".
std::string JoinMemberPath(std::string_view name, const std::string& inner);
std::string JoinIndexPath(std::size_t index, const std::string& inner);

}  // namespace detail

}  // namespace eng::codec
