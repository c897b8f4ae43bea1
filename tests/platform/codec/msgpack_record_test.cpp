#include "platform/codec/msgpack_record.h"

#include <gtest/gtest.h>

#include "support/allocation_count.h"
#include "support/case_name.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace codec_msgpack_test {

struct Info {
    int code = 0;
    std::string msg;
    std::int64_t serverTime = 0;
    bool isNewSession = false;
};
ENG_FIELDS(Info, code, msg, serverTime, isNewSession);

// Key 0 for the packet's own member, subclasses number theirs from 1.
struct Packet {
    Info info;
};
ENG_FIELDS(Packet, info);

struct EchoReply : Packet {
    std::string text;
    std::vector<std::int32_t> values;
    std::vector<std::uint8_t> blob;
    std::optional<double> ratio;
    std::map<std::string, std::uint16_t> counts;
    float scale = 0;
    std::int64_t id = 0;
};
ENG_FIELDS_DERIVED(EchoReply, Packet, text, values, blob, ratio, counts, scale, id);

static_assert(eng::codec::NextKey<Packet>() == 1);
static_assert(eng::codec::NextKey<EchoReply>() == 8);

struct Tagged {
    std::int64_t id = 0;
    std::string local;  // no key: not part of the MessagePack form
};
constexpr auto EngFields(eng::codec::Tag<Tagged>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("id", &Tagged::id).Key(5).AsString(),
                              Member("local", &Tagged::local));
}
ENG_CHECK_FIELDS(Tagged);

}  // namespace codec_msgpack_test

namespace {

using namespace codec_msgpack_test;
using eng::codec::FromMsgpack;
using eng::codec::MsgpackError;
using eng::codec::ToMsgpack;
using Bytes = std::vector<std::uint8_t>;

EchoReply Sample() {
    EchoReply r;
    r.info.code = 90109;
    r.info.msg = "token";
    r.info.serverTime = std::numeric_limits<std::int64_t>::min();
    r.info.isNewSession = true;
    r.text = "こんにちは";
    r.values = {-1, 0, std::numeric_limits<std::int32_t>::max()};
    r.blob = {0, 255, 7};
    r.ratio = 0.125;
    r.counts = {{"a", 65535}};
    r.scale = 1.5f;
    r.id = std::numeric_limits<std::int64_t>::max();
    return r;
}

TEST(CodecMsgpack, RecordRoundTripsThroughIntegerKeys) {
    EchoReply r = Sample();
    Bytes bytes = ToMsgpack(r);
    EchoReply back = FromMsgpack<EchoReply>(bytes);
    EXPECT_EQ(back.info.code, 90109);
    EXPECT_EQ(back.info.msg, "token");
    EXPECT_EQ(back.info.serverTime, r.info.serverTime);
    EXPECT_TRUE(back.info.isNewSession);
    EXPECT_EQ(back.text, r.text);
    EXPECT_EQ(back.values, r.values);
    EXPECT_EQ(back.blob, r.blob);
    EXPECT_EQ(back.ratio, 0.125);
    EXPECT_EQ(back.counts, r.counts);
    EXPECT_EQ(back.scale, 1.5f);
    EXPECT_EQ(back.id, r.id);

    // The wire form is a map whose keys are the member numbers.
    EXPECT_EQ(eng::codec::MsgpackToJson(ToMsgpack(Packet{})),
              R"({"0":{"0":0,"1":"","2":0,"3":false}})");
}

TEST(CodecMsgpack, ReadsTheArrayLayoutAndIgnoresUnknownKeys) {
    // [ {0: 5}, "hi" ] : array form, element i holds key i.
    Bytes array = {0x92, 0x81, 0x00, 0x05, 0xA2, 'h', 'i'};
    auto r = FromMsgpack<EchoReply>(array);
    EXPECT_EQ(r.info.code, 5);
    EXPECT_EQ(r.text, "hi");
    // {1: "x", 99: 1, "name": 2}: unknown integer and text keys are ignored.
    Bytes map = {0x83, 0x01, 0xA1, 'x', 0x63, 0x01, 0xA4, 'n', 'a', 'm', 'e', 0x02};
    EXPECT_EQ(FromMsgpack<EchoReply>(map).text, "x");
}

TEST(CodecMsgpack, MemberWithoutKeyIsLeftOutAndTextNumbersReadBack) {
    Tagged t{42, "local only"};
    Bytes bytes = ToMsgpack(t);
    EXPECT_EQ(bytes, (Bytes{0x81, 0x05, 0xA2, '4', '2'}));  // {5: "42"}
    auto back = FromMsgpack<Tagged>(bytes);
    EXPECT_EQ(back.id, 42);
    EXPECT_EQ(back.local, "");
}

TEST(CodecMsgpack, FloatsKeepTheirFloatFormats) {
    // Integral values stay floats on the wire, and 2^64 does not overflow on the way.
    EXPECT_EQ(ToMsgpack(2.0), (Bytes{0xCB, 0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ToMsgpack(2.0f), (Bytes{0xCA, 0x40, 0, 0, 0}));
    EXPECT_EQ(ToMsgpack(18446744073709551616.0), (Bytes{0xCB, 0x43, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FromMsgpack<double>(ToMsgpack(-0.0)), 0.0);
    EXPECT_EQ(FromMsgpack<float>(ToMsgpack(0.1f)), 0.1f);
}

TEST(CodecMsgpack, EveryTruncationIsAClearError) {
    Bytes bytes = ToMsgpack(Sample());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            FromMsgpack<EchoReply>(cut);
            ADD_FAILURE() << "no error at length " << n;
        } catch (const MsgpackError& e) {
            EXPECT_EQ(std::string(e.what()), "MessagePack: input ends inside a value (truncated)")
                << n;
        }
    }
}

struct MsgpackRecordBadCase {
    Bytes bytes;
    const char* message;
};

void PrintTo(const MsgpackRecordBadCase& c, std::ostream* os) {
    *os << eng_testing::PlainWords(c.message);
}

class CodecMsgpackErrors : public ::testing::TestWithParam<MsgpackRecordBadCase> {};

TEST_P(CodecMsgpackErrors, NameTheMemberAndTheProblem) {
    try {
        FromMsgpack<EchoReply>(GetParam().bytes);
        FAIL() << "no error";
    } catch (const MsgpackError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodecMsgpackErrors,
    ::testing::Values(
        // {0: {0: "x"}}
        MsgpackRecordBadCase{{0x81, 0x00, 0x81, 0x00, 0xA1, 'x'},
                             "MessagePack member 'info.code': expected an integer, got a string"},
        // {0: {0: 2^31}}
        MsgpackRecordBadCase{{0x81, 0x00, 0x81, 0x00, 0xCE, 0x80, 0x00, 0x00, 0x00},
                             "MessagePack member 'info.code': integer out of range for int32"},
        // {2: [1, 1.5]}
        MsgpackRecordBadCase{{0x81, 0x02, 0x92, 0x01, 0xCB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0},
                             "MessagePack member 'values[1]': expected an integer, got a float"},
        // {5: {"a": -1}}
        MsgpackRecordBadCase{{0x81, 0x05, 0x81, 0xA1, 'a', 0xFF},
                             "MessagePack member 'counts[0]': integer out of range for uint16"},
        // {1: true}
        MsgpackRecordBadCase{{0x81, 0x01, 0xC3},
                             "MessagePack member 'text': expected a string, got a boolean"},
        // "str" where the record should be
        MsgpackRecordBadCase{{0xA1, 'x'}, "MessagePack: expected a map, got a string"},
        // array header declaring 2^32-1 elements in a 5-byte input
        MsgpackRecordBadCase{{0xDD, 0xFF, 0xFF, 0xFF, 0xFF},
                             "MessagePack: input ends inside a value (truncated)"},
        // str32 declaring 4 GiB
        MsgpackRecordBadCase{{0xDB, 0xFF, 0xFF, 0xFF, 0xFF},
                             "MessagePack: input ends inside a value (truncated)"},
        // 0xC1 is never used
        MsgpackRecordBadCase{{0xC1}, "MessagePack: not valid MessagePack"},
        // a whole value followed by one more byte
        MsgpackRecordBadCase{{0x80, 0x00}, "MessagePack: 1 bytes after the value"}),
    [](const ::testing::TestParamInfo<MsgpackRecordBadCase>& info) {
        return eng_testing::CaseName(info.index, info.param.message);
    });

TEST(CodecMsgpack, DeepNestingIsRefused) {
    Bytes deep(100, 0x91);  // [[[[...
    deep.push_back(0xC0);
    EXPECT_THROW(eng::codec::UnpackMsgpack(deep), MsgpackError);
}

// Sum of the heap allocations made since the hooks went in (sanitizer builds only; 0
// elsewhere, where the check below cannot see allocations).
std::atomic<std::size_t> allocatedBytes{0};
#if defined(BREVIK_COUNT_ALLOCATIONS)
extern "C" void CountMalloc(const volatile void*, std::size_t size) {
    allocatedBytes += size;
}
extern "C" void IgnoreFree(const volatile void*) {}
#endif
std::size_t AllocatedSoFar() {
#if defined(BREVIK_COUNT_ALLOCATIONS)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(&CountMalloc, &IgnoreFree) != 0;
    (void)installed;
#endif
    return allocatedBytes.load();
}

TEST(CodecMsgpack, ContainersDeclaringMoreElementsThanTheInputHoldsAreRefusedUpFront) {
    // 60 nested maps declaring 2^19 pairs each (each alone fits the input), then 1 MiB of
    // small integers: the unpacker used to reserve 60 x 2^19 pairs (1.5 GiB) before
    // running out of input.
    Bytes bytes;
    for (int level = 0; level < 60; ++level) {
        bytes.push_back(0x00);  // the key of the enclosing map's first pair
        for (std::uint8_t b : {0xDF, 0x00, 0x08, 0x00, 0x00}) bytes.push_back(b);
    }
    bytes.erase(bytes.begin());  // the outermost map has no key before it
    bytes.resize(bytes.size() + (std::size_t{1} << 20), 0x00);
    const std::size_t before = AllocatedSoFar();
    try {
        (void)eng::codec::UnpackMsgpack(bytes);
        ADD_FAILURE() << "unpacked";
    } catch (const MsgpackError& e) {
        EXPECT_EQ(std::string(e.what()), "MessagePack: input ends inside a value (truncated)");
    }
    EXPECT_LT(AllocatedSoFar() - before, std::size_t{16} << 20)
        << "allocated far more than the input could hold";
    // The bound is the input's own size: a full map of that size still unpacks.
    Bytes full = {0xDE, 0x01, 0x00};
    for (int i = 0; i < 256; ++i) {
        full.push_back(0xCD);
        full.push_back(static_cast<std::uint8_t>(i >> 8));
        full.push_back(static_cast<std::uint8_t>(i));
        full.push_back(0x01);
    }
    EXPECT_EQ(eng::codec::UnpackMsgpack(full)->via.map.size, 256u);
}

TEST(CodecMsgpack, AnyBytesRenderAsJson) {
    // {"a": [1, -2, 1.5, nil, true], 3: bin(0x01 0x02), "e": ext(type 1, 0xFF)}
    Bytes bytes = {0x83, 0xA1, 'a',  0x95, 0x01, 0xFE, 0xCB, 0x3F, 0xF8, 0,   0,    0,    0,   0,
                   0,    0xC0, 0xC3, 0x03, 0xC4, 0x02, 0x01, 0x02, 0xA1, 'e', 0xD4, 0x01, 0xFF};
    EXPECT_EQ(eng::codec::MsgpackToJson(bytes),
              R"({"3":"AQI=","a":[1,-2,1.5,null,true],"e":[1,"/w=="]})");
    // Broken UTF-8 in a string still renders.
    Bytes text = {0xA2, 0xFF, 'a'};
    EXPECT_EQ(eng::codec::MsgpackToJson(text),
              "\"\xEF\xBF\xBD"
              "a\"");
    EXPECT_THROW(eng::codec::MsgpackToJson(Bytes{0x92, 0x01}), MsgpackError);
}

TEST(CodecMsgpack, ContainerKeysRenderWithoutBlowingUp) {
    // {[1]: 2} shows its key as JSON text; a map key nested in a key shows only its kind.
    EXPECT_EQ(eng::codec::MsgpackToJson(Bytes{0x81, 0x91, 0x01, 0x02}), R"({"[1]":2})");
    Bytes nested = {0x81, 0x81, 0x81, 0xA1, 'k', 0x01, 0x02, 0x03};  // {{{"k": 1}: 2}: 3}
    EXPECT_EQ(eng::codec::MsgpackToJson(nested), R"({"{\"{...}\":2}":3})");
    // 60 levels of keys inside keys stay small.
    Bytes deep;
    for (int i = 0; i < 60; ++i) deep.push_back(0x81);
    deep.push_back(0xA1);
    deep.push_back('"');
    for (int i = 0; i < 60; ++i) deep.push_back(0x01);
    EXPECT_LT(eng::codec::MsgpackToJson(deep).size(), 100u);
}

}  // namespace
