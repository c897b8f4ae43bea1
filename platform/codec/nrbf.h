#pragma once
// The one record shape of the .NET binary record format (MS-NRBF) that data files use:
//   SerializationHeader, BinaryLibrary, ClassWithMembersAndTypes whose members are all
//   strings, one BinaryObjectString per member, MessageEnd.
// The reader is strict and bounded: input above kMaxSize, any other record type, a
// length or count past the input, bad UTF-8, duplicate object ids or member names, or
// bytes after MessageEnd throw FormatError. It never builds arbitrary objects.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/codec_error.h"

namespace eng::codec::nrbf {

inline constexpr std::size_t kMaxSize = 64 * 1024;

class FormatError : public CodecError {
  public:
    using CodecError::CodecError;
};

struct ClassRecord {
    std::string libraryName;  // assembly name, "Game, Version=1.0.0.0, Culture=neutral, ..."
    std::string className;    // full type name, "Company.Product.Info"
    std::vector<std::pair<std::string, std::string>> members;  // name, value; in order

    // The value of a member, or nullptr.
    const std::string* Find(std::string_view name) const;

    bool operator==(const ClassRecord&) const = default;
};

// Throws FormatError for names that are empty, repeated or not UTF-8, or when the result
// would exceed kMaxSize.
std::vector<std::uint8_t> Write(const ClassRecord& record);
ClassRecord Read(std::span<const std::uint8_t> bytes);

}  // namespace eng::codec::nrbf
