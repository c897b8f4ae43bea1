/*
 * Passes records to and from the codec's binary format, adding a class-name check for callers that
 * expect one particular record.
 */
#include "player/binary_serializer.h"

#include <typeinfo>

namespace Brevik {

std::vector<std::uint8_t> BinarySerializer::Serialize(const eng::codec::nrbf::ClassRecord& record) {
    return eng::codec::nrbf::Write(record);
}

eng::codec::nrbf::ClassRecord BinarySerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    return eng::codec::nrbf::Read(bytes);
}

eng::codec::nrbf::ClassRecord BinarySerializer::DeserializeAs(std::span<const std::uint8_t> bytes,
                                                              std::string_view className) {
    auto record = Deserialize(bytes);
    // The name is compared exactly, and only after parsing, so malformed bytes raise the reader's
    // error first.
    if (record.className != className) throw std::bad_cast();
    return record;
}

}  // namespace Brevik
