#pragma once
// BinarySerializer: the binary record format of the data files' checksum (MS-NRBF), over
// the strict, bounded reader of the codec kit: one class record of text members.
// Deserialize throws eng::codec::nrbf::FormatError for bytes that are not such a record;
// DeserializeAs also std::bad_cast when the record is of another class.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/nrbf.h"

namespace Brevik {

class BinarySerializer {
  public:
    static std::vector<std::uint8_t> Serialize(const eng::codec::nrbf::ClassRecord& record);
    static eng::codec::nrbf::ClassRecord Deserialize(std::span<const std::uint8_t> bytes);
    static eng::codec::nrbf::ClassRecord DeserializeAs(std::span<const std::uint8_t> bytes,
                                                       std::string_view className);
};

}  // namespace Brevik
