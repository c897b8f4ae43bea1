/*
 * Checks a reader and a writer for binary records that hold one class with string members,
 * measured against a byte sample laid out by hand. HandMade builds the sample and notes where its
 * fields start; the read and write tests compare against it, while the malformed cases each damage
 * a fresh copy and expect a FormatError. A noted offset holds only while nothing before it is
 * inserted or erased. The remaining tests patch the writer's own output, hand the writer records
 * it must refuse, and pin one error message word for word.
 */
#include "platform/codec/nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::codec::nrbf::ClassRecord;
using eng::codec::nrbf::FormatError;
using eng::codec::nrbf::Read;
using eng::codec::nrbf::Write;
using Bytes = std::vector<std::uint8_t>;

constexpr char kLibrary[] =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr char kClass[] = "Studio.Build.MasterInfo";
constexpr char kChecksum[] = "0123456789ABCDEF0123456789ABCDEF";
// HandMade writes these three lengths as literal prefix bytes, so a changed text has to stop the
// build here. The minus one drops the terminating zero that sizeof counts. A length below 128 also
// fits a single prefix byte; a longer text would need a second one.
static_assert(sizeof kLibrary - 1 == 0x46);
static_assert(sizeof kClass - 1 == 0x17);
static_assert(sizeof kChecksum - 1 == 0x20);

void Append(Bytes& b, std::initializer_list<std::uint8_t> bytes) {
    b.insert(b.end(), bytes);
}
// Writes neither a length prefix nor a terminator, so the caller appends the matching prefix byte
// first. It stops at the first zero byte and therefore cannot carry text that contains one.
void AppendText(Bytes& b, const char* text) {
    for (const char* p = text; *p; ++p) b.push_back(static_cast<std::uint8_t>(*p));
}

// A checksum file as the .NET binary formatter writes it, laid out field by field from
// the published record layout. Offsets of the fields the malformed cases change are kept.
struct NrbfSample {
    Bytes bytes;
    // Each value is the index of a field's first byte, taken as the buffer's size just before that
    // field is appended.
    std::size_t headerRootId, version, libraryId, classType, classId, memberCount, memberName,
        binaryType, classLibraryId, valueType, valueId, valueLength, end;
};

NrbfSample HandMade() {
    NrbfSample s;
    Bytes& b = s.bytes;
    // SerializationHeaderRecord
    Append(b, {0x00});  // RecordTypeEnumeration: SerializedStreamHeader
    s.headerRootId = b.size();
    // Must equal the class's ObjectId below, as the root has to be the class record; one malformed
    // case sets it to 9 to break that link.
    Append(b, {0x01, 0x00, 0x00, 0x00});  // RootId = 1
    Append(b, {0xFF, 0xFF, 0xFF, 0xFF});  // HeaderId = -1
    s.version = b.size();
    Append(b, {0x01, 0x00, 0x00, 0x00});  // MajorVersion = 1
    Append(b, {0x00, 0x00, 0x00, 0x00});  // MinorVersion = 0
    // BinaryLibrary
    Append(b, {0x0C});  // RecordTypeEnumeration: BinaryLibrary
    s.libraryId = b.size();
    // The class record repeats this id in its own LibraryId field, and the two have to agree.
    Append(b, {0x02, 0x00, 0x00, 0x00});  // LibraryId = 2
    Append(b, {0x46});                    // LibraryName: LengthPrefixedString, 70 bytes
    AppendText(b, kLibrary);
    // ClassWithMembersAndTypes
    s.classType = b.size();
    Append(b, {0x05});  // RecordTypeEnumeration: ClassWithMembersAndTypes
    s.classId = b.size();
    Append(b, {0x01, 0x00, 0x00, 0x00});  // ClassInfo.ObjectId = 1
    Append(b, {0x17});                    // ClassInfo.Name: 23 bytes
    AppendText(b, kClass);
    s.memberCount = b.size();
    Append(b, {0x01, 0x00, 0x00, 0x00});  // ClassInfo.MemberCount = 1
    s.memberName = b.size();
    Append(b, {0x08});  // ClassInfo.MemberNames[0]: 8 bytes
    AppendText(b, "checksum");
    s.binaryType = b.size();
    Append(b, {0x01});  // MemberTypeInfo.BinaryTypeEnums[0] = String (no additional info)
    s.classLibraryId = b.size();
    Append(b, {0x02, 0x00, 0x00, 0x00});  // LibraryId = 2
    // BinaryObjectString: the value of member 0
    s.valueType = b.size();
    Append(b, {0x06});  // RecordTypeEnumeration: BinaryObjectString
    s.valueId = b.size();
    // Differs from the class's id 1 and the library's id 2. Reusing the class's id is one of the
    // rejected cases.
    Append(b, {0x03, 0x00, 0x00, 0x00});  // ObjectId = 3
    s.valueLength = b.size();
    Append(b, {0x20});  // Value: 32 bytes
    AppendText(b, kChecksum);
    // MessageEnd
    s.end = b.size();
    Append(b, {0x0B});
    return s;
}

// The same content as HandMade in decoded form, so that the two can be compared through Write.
ClassRecord Expected() {
    return ClassRecord{kLibrary, kClass, {{"checksum", kChecksum}}};
}

TEST(CodecNrbf, ReadsTheHandMadeRecord) {
    NrbfSample s = HandMade();
    ClassRecord r = Read(s.bytes);
    EXPECT_EQ(r.libraryName, kLibrary);
    EXPECT_EQ(r.className, kClass);
    ASSERT_NE(r.Find("checksum"), nullptr);
    EXPECT_EQ(*r.Find("checksum"), kChecksum);
    EXPECT_EQ(r.Find("other"), nullptr);
}

TEST(CodecNrbf, WriterProducesTheFormattersBytes) {
    // Comparing whole buffers also pins the ids the writer hands out: 1 for the class, 2 for the
    // library and 3 for the first string.
    EXPECT_EQ(Write(Expected()), HandMade().bytes);
}

TEST(CodecNrbf, RoundTripsSeveralMembersAndLongStrings) {
    // The values cover an empty string, one whose length needs two prefix bytes, and one whose
    // byte count differs from its character count.
    ClassRecord r{"Lib", "A.B", {{"one", ""}, {"two", std::string(200, 'x')}, {"three", "日本語"}}};
    Bytes bytes = Write(r);
    EXPECT_EQ(Read(bytes), r);
    // 200 = 0xC8 takes two bytes of 7 bits: 0xC8 0x01.
    std::string tail(200, 'x');
    // The run of 200 x's occurs once, so the two bytes just before it are its length prefix. 200
    // is 1 * 128 + 72: the low seven bits, 0x48, go first with the continuation bit 0x80 set,
    // giving 0xC8, and the remaining 1 follows.
    auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    EXPECT_EQ(*(at - 2), 0xC8);
    EXPECT_EQ(*(at - 1), 0x01);
    // A class without members is valid and must not be confused with a damaged count.
    EXPECT_EQ(Read(Write(ClassRecord{"Lib", "Empty", {}})).members.size(), 0u);
}

TEST(CodecNrbf, EveryTruncationIsRejected) {
    Bytes bytes = HandMade().bytes;
    // Runs from the empty input up to the sample without its last byte. That last cut lacks just
    // the message end, so a reader that stopped after the final member would fail here.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Read(cut), FormatError) << "length " << n;
    }
}

struct Mutation {
    const char* what;
    std::function<void(NrbfSample&)> apply;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; without it a
// failing case would be printed as raw object bytes.
void PrintTo(const Mutation& m, std::ostream* os) {
    *os << m.what;
}

class CodecNrbfMalformed : public ::testing::TestWithParam<Mutation> {};

TEST_P(CodecNrbfMalformed, IsRejected) {
    NrbfSample s = HandMade();
    // The sample is rebuilt for each case, so changes cannot add up. Only the exception type is
    // checked, which means a case would also pass if the reader refused it for a different reason
    // than its label says.
    GetParam().apply(s);
    EXPECT_THROW(Read(s.bytes), FormatError);
}

// Overwrites four bytes in place, lowest first, so the noted offsets stay valid. For example 1000,
// which is 0x3E8, becomes E8 03 00 00, and 0xFFFFFFFF reads back as -1 in a signed field.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodecNrbfMalformed,
    ::testing::Values(
        Mutation{"not a header first", [](NrbfSample& s) { s.bytes[0] = 0x01; }},
        Mutation{"version 2.0", [](NrbfSample& s) { Set32(s.bytes, s.version, 2); }},
        Mutation{"system class record instead of a class with library",
                 [](NrbfSample& s) { s.bytes[s.classType] = 0x04; }},
        Mutation{"class with members only (no types)",
                 [](NrbfSample& s) { s.bytes[s.classType] = 0x03; }},
        Mutation{"null object instead of the string",
                 [](NrbfSample& s) { s.bytes[s.valueType] = 0x0A; }},
        Mutation{"member reference instead of the string",
                 [](NrbfSample& s) { s.bytes[s.valueType] = 0x09; }},
        Mutation{"member of binary type Object",
                 [](NrbfSample& s) { s.bytes[s.binaryType] = 0x02; }},
        Mutation{"member of a primitive type", [](NrbfSample& s) { s.bytes[s.binaryType] = 0x00; }},
        Mutation{"class names another library",
                 [](NrbfSample& s) { Set32(s.bytes, s.classLibraryId, 7); }},
        Mutation{"library id zero", [](NrbfSample& s) { Set32(s.bytes, s.libraryId, 0); }},
        Mutation{"root is not the class", [](NrbfSample& s) { Set32(s.bytes, s.headerRootId, 9); }},
        Mutation{"string reuses the class's object id",
                 [](NrbfSample& s) { Set32(s.bytes, s.valueId, 1); }},
        Mutation{"negative object id",
                 [](NrbfSample& s) { Set32(s.bytes, s.valueId, 0xFFFFFFFF); }},
        Mutation{"negative member count",
                 [](NrbfSample& s) { Set32(s.bytes, s.memberCount, 0xFFFFFFFF); }},
        Mutation{"member count past the input",
                 [](NrbfSample& s) { Set32(s.bytes, s.memberCount, 1000); }},
        Mutation{"string length past the input",
                 [](NrbfSample& s) { s.bytes[s.valueLength] = 0x7F; }},
        Mutation{"string length of 2^31-1",
                 [](NrbfSample& s) {
                     // The prefix becomes FF FF FF FF 07: four groups of seven one bits give 28
                     // bits, and 7 << 28 adds three more, which makes 0x7FFFFFFF. The prefix
                     // itself is well formed, but the input is far shorter than that.
                     s.bytes[s.valueLength] = 0xFF;
                     s.bytes.insert(
                         s.bytes.begin() + static_cast<std::ptrdiff_t>(s.valueLength) + 1,
                         {0xFF, 0xFF, 0xFF, 0x07});
                 }},
        Mutation{"string length above 2^31-1",
                 [](NrbfSample& s) {
                     // Same layout, but the last byte 0x0F also sets bit 31, so the length no
                     // longer fits a signed 32-bit integer.
                     s.bytes[s.valueLength] = 0xFF;
                     s.bytes.insert(
                         s.bytes.begin() + static_cast<std::ptrdiff_t>(s.valueLength) + 1,
                         {0xFF, 0xFF, 0xFF, 0x0F});
                 }},
        Mutation{"length prefix of six bytes",
                 [](NrbfSample& s) {
                     // 0xA0 is the original length 0x20 with the continuation bit set, and the
                     // added groups are all zero. The sum would still be 32, so it is the number
                     // of prefix bytes that must cause the refusal.
                     s.bytes[s.valueLength] = 0xA0;
                     s.bytes.insert(
                         s.bytes.begin() + static_cast<std::ptrdiff_t>(s.valueLength) + 1,
                         {0x80, 0x80, 0x80, 0x80, 0x00});
                 }},
        Mutation{"length not in shortest form",
                 [](NrbfSample& s) {
                     // A0 00 also decodes to 32 and the text after it is intact, leaving the
                     // needless second byte as the sole defect.
                     s.bytes[s.valueLength] = 0xA0;
                     s.bytes.insert(
                         s.bytes.begin() + static_cast<std::ptrdiff_t>(s.valueLength) + 1, 0x00);
                 }},
        Mutation{"value is not UTF-8", [](NrbfSample& s) { s.bytes[s.valueLength + 1] = 0xC0; }},
        Mutation{"empty member name",
                 [](NrbfSample& s) {
                     // Sets the length to zero and removes the eight bytes of the name as well, so
                     // that the following fields still line up and the empty name is what gets
                     // refused.
                     s.bytes[s.memberName] = 0x00;
                     s.bytes.erase(s.bytes.begin() + static_cast<std::ptrdiff_t>(s.memberName) + 1,
                                   s.bytes.begin() + static_cast<std::ptrdiff_t>(s.memberName) + 9);
                 }},
        Mutation{"missing message end", [](NrbfSample& s) { s.bytes[s.end] = 0x06; }},
        Mutation{"byte after the message end", [](NrbfSample& s) { s.bytes.push_back(0x00); }},
        Mutation{"input above 64 KiB",
                 [](NrbfSample& s) { s.bytes.resize(64 * 1024 + 1, 0x00); }}));

TEST(CodecNrbf, DuplicateMembersAndIdsAreRejected) {
    // Two members with the same name.
    ClassRecord two{"L", "C", {{"x", "1"}, {"y", "2"}}};
    Bytes bytes = Write(two);
    // The writer refuses repeated names, so the duplicate has to be patched into bytes it wrote
    // for two distinct ones. Both names are one byte long, which keeps the length prefix right.
    Bytes sameName = bytes;
    auto y = std::find(sameName.begin(), sameName.end(), 'y');
    *y = 'x';
    EXPECT_THROW(Read(sameName), FormatError);
    // Two strings with object id 3: the second string's id follows the first value "1".
    Bytes sameId = bytes;
    auto value1 = std::find(sameId.begin(), sameId.end(), '1');
    ASSERT_NE(value1, sameId.end());
    // Confirms that the next string record starts right after the first value, so the byte after
    // this one is the low byte of its id. Ids are stored lowest byte first, and changing that byte
    // is enough for such small numbers.
    ASSERT_EQ(*(value1 + 1), 0x06);
    *(value1 + 2) = 0x03;
    EXPECT_THROW(Read(sameId), FormatError);
}

TEST(CodecNrbf, WriterRefusesWhatTheReaderWouldRefuse) {
    EXPECT_THROW(Write(ClassRecord{"", "C", {}}), FormatError);
    EXPECT_THROW(Write(ClassRecord{"L", "", {}}), FormatError);
    EXPECT_THROW(Write(ClassRecord{"L", "C", {{"", "v"}}}), FormatError);
    EXPECT_THROW(Write(ClassRecord{"L", "C", {{"a", "1"}, {"a", "2"}}}), FormatError);
    // The byte 0xFF cannot occur in UTF-8.
    EXPECT_THROW(Write(ClassRecord{"L", "C", {{"a", "\xff"}}}), FormatError);
    // The value alone already takes up the full 64 KiB, so the records around it push the output
    // over the limit that the reader enforces.
    EXPECT_THROW(Write(ClassRecord{"L", "C", {{"a", std::string(64 * 1024, 'x')}}}), FormatError);
}

TEST(CodecNrbf, ErrorsSayWhereAndWhat) {
    NrbfSample s = HandMade();
    s.bytes[s.valueType] = 0x0A;
    try {
        Read(s.bytes);
        FAIL();
    } catch (const FormatError& e) {
        // The position reported is that of the record type byte itself, not the one after it. 0x0A
        // shows up in the message as decimal 10.
        EXPECT_EQ(std::string(e.what()), "NRBF record, byte " + std::to_string(s.valueType) +
                                             ": member 'checksum': expected a string record "
                                             "(record type 6), got record type 10");
    }
}

}  // namespace
