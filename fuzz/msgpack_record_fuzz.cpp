// Any bytes: reading a record throws MsgpackError or succeeds; the JSON rendering never
// fails on bytes that unpack.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_records.h"
#include "platform/codec/msgpack_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        eng::codec::MsgpackToJson(bytes);
    } catch (const eng::codec::MsgpackError&) {
        return 0;
    }
    try {
        auto sample = eng::codec::FromMsgpack<fuzz::Sample>(bytes);
        auto again = eng::codec::FromMsgpack<fuzz::Sample>(eng::codec::ToMsgpack(sample));
        if (eng::codec::ToMsgpack(again) != eng::codec::ToMsgpack(sample)) std::abort();
    } catch (const eng::codec::MsgpackError&) {
    }
    return 0;
}
