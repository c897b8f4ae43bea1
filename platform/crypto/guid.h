#pragma once
// Random (version 4, RFC 4122 variant) GUIDs in text form: 8-4-4-4-12 lower-case hex,
// "3f2b8c1e-9d4a-4e7b-a1c2-0f9e8d7c6b5a".
#include <string>

namespace eng::crypto {

std::string NewGuid();

}  // namespace eng::crypto
