#pragma once
// Percent-encoding (RFC 3986: the unreserved characters A-Z a-z 0-9 - . _ ~ stay, every
// other byte becomes %XX in upper-case hex) and HTML form bodies
// (application/x-www-form-urlencoded: the same, with a space as "+", fields joined by "&").
// Decoding is strict: a "%" not followed by two hex digits throws UrlEncodingError.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/codec_error.h"

namespace eng::codec {

// Name/value pairs in order; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string PercentEncode(std::string_view text);
std::string PercentDecode(std::string_view text);
// One name or value of a form: PercentEncode with " " as "+".
std::string FormEncode(std::string_view text);
std::string FormDecode(std::string_view text);

// "name=value&name2=value2".
std::string EncodeForm(const FormFields& fields);
// A field without "=" has an empty value; empty pieces ("a=1&&b=2") are skipped.
FormFields DecodeForm(std::string_view body);

}  // namespace eng::codec
