#include "platform/codec/nrbf.h"

#include <algorithm>
#include <limits>
#include <set>

namespace eng::codec::nrbf {

namespace {

// Record types (RecordTypeEnumeration) of the one shape we accept.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
// BinaryTypeEnumeration.String: the member is a string object, no additional info.
constexpr std::uint8_t kBinaryTypeString = 1;

// The ids BinaryFormatter gives this shape: the root object, then the library, then one
// id per string.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i - 1 < n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(std::size_t at, const std::string& reason) const {
        throw FormatError("NRBF record, byte " + std::to_string(at) + ": " + reason);
    }

    std::uint8_t Byte(const char* what) {
        if (pos_ >= bytes_.size()) Fail(pos_, std::string("input ends before ") + what);
        return bytes_[pos_++];
    }

    std::int32_t Int32(const char* what) {
        if (remaining() < 4) Fail(pos_, std::string("input ends inside ") + what);
        std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) |
                          static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

    // LengthPrefixedString: a length in 1 to 5 bytes of 7 bits each (low bits first, high
    // bit set on every byte but the last), then that many bytes of UTF-8.
    std::string String(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = Byte(what);
            if (i == 4 && b > 0x07) Fail(at, std::string("length of ") + what + " above 2^31-1");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                if (i > 0 && b == 0)
                    Fail(at, std::string("length of ") + what + " not in shortest form");
                break;
            }
        }
        if (length > remaining()) Fail(at, std::string(what) + " runs past the end of the input");
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        if (!ValidUtf8(s)) Fail(at, std::string(what) + " is not valid UTF-8");
        pos_ += length;
        return s;
    }

    void Expect(std::uint8_t recordType, const char* what) {
        const std::size_t at = pos_;
        std::uint8_t t = Byte(what);
        if (t != recordType) {
            Fail(at, std::string("expected ") + what + " (record type " +
                         std::to_string(recordType) + "), got record type " + std::to_string(t));
        }
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

class Writer {
  public:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Int32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void String(const std::string& s, const char* what) {
        if (!ValidUtf8(s))
            throw FormatError(std::string("NRBF record: ") + what + " is not valid UTF-8");
        if (s.size() > kMaxSize)
            throw FormatError("NRBF record: larger than " + std::to_string(kMaxSize) + " bytes");
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length != 0) b |= 0x80;
            out_.push_back(b);
        } while (length != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

void CheckName(const std::string& name, const char* what) {
    if (name.empty()) throw FormatError(std::string("NRBF record: empty ") + what);
}

}  // namespace

const std::string* ClassRecord::Find(std::string_view name) const {
    for (const auto& [n, v] : members) {
        if (n == name) return &v;
    }
    return nullptr;
}

std::vector<std::uint8_t> Write(const ClassRecord& record) {
    CheckName(record.libraryName, "library name");
    CheckName(record.className, "class name");
    std::set<std::string_view> names;
    for (const auto& [name, value] : record.members) {
        CheckName(name, "member name");
        if (!names.insert(name).second)
            throw FormatError("NRBF record: member '" + name + "' given twice");
    }
    if (record.members.size() > kMaxSize) throw FormatError("NRBF record: too many members");

    Writer w;
    w.Byte(kSerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(-1);  // HeaderId: no remoting headers
    w.Int32(1);   // MajorVersion
    w.Int32(0);   // MinorVersion

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(record.libraryName, "library name");

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(record.className, "class name");
    w.Int32(static_cast<std::int32_t>(record.members.size()));
    for (const auto& member : record.members) w.String(member.first, "member name");
    for (std::size_t i = 0; i < record.members.size(); ++i) w.Byte(kBinaryTypeString);
    w.Int32(kLibraryId);

    std::int32_t id = kFirstStringId;
    for (const auto& member : record.members) {
        w.Byte(kBinaryObjectString);
        w.Int32(id++);
        w.String(member.second, "member value");
    }
    w.Byte(kMessageEnd);

    std::vector<std::uint8_t> out = w.Take();
    if (out.size() > kMaxSize) {
        throw FormatError("NRBF record: larger than " + std::to_string(kMaxSize) + " bytes");
    }
    return out;
}

ClassRecord Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxSize) {
        throw FormatError("NRBF record: " + std::to_string(bytes.size()) + " bytes, more than " +
                          std::to_string(kMaxSize));
    }
    Reader r(bytes);
    ClassRecord record;

    r.Expect(kSerializedStreamHeader, "the serialization header");
    const std::int32_t rootId = r.Int32("the root id");
    r.Int32("the header id");
    std::size_t at = r.position();
    std::int32_t major = r.Int32("the major version");
    std::int32_t minor = r.Int32("the minor version");
    if (major != 1 || minor != 0) {
        r.Fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                       ", only 1.0 is known");
    }

    r.Expect(kBinaryLibrary, "the library record");
    at = r.position();
    const std::int32_t libraryId = r.Int32("the library id");
    if (libraryId <= 0) r.Fail(at, "library id is not positive");
    record.libraryName = r.String("the library name");
    if (record.libraryName.empty()) r.Fail(at, "empty library name");

    r.Expect(kClassWithMembersAndTypes, "the class record");
    at = r.position();
    const std::int32_t classId = r.Int32("the class object id");
    if (classId <= 0) r.Fail(at, "object id is not positive");
    if (classId != rootId) r.Fail(at, "the class is not the root object of the header");
    at = r.position();
    record.className = r.String("the class name");
    if (record.className.empty()) r.Fail(at, "empty class name");
    at = r.position();
    const std::int32_t count = r.Int32("the member count");
    // Each member needs at least a name, a type byte and a string record.
    if (count < 0 || static_cast<std::size_t>(count) > r.remaining() / 8) {
        r.Fail(at, "member count " + std::to_string(count) + " does not fit the input");
    }
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    std::set<std::string> seen;
    for (std::int32_t i = 0; i < count; ++i) {
        at = r.position();
        std::string name = r.String("a member name");
        if (name.empty()) r.Fail(at, "empty member name");
        if (!seen.insert(name).second) r.Fail(at, "member '" + name + "' appears twice");
        names.push_back(std::move(name));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        at = r.position();
        std::uint8_t type = r.Byte("a member type");
        if (type != kBinaryTypeString) {
            r.Fail(at, "member '" + names[static_cast<std::size_t>(i)] + "' has binary type " +
                           std::to_string(type) + ", only strings (1) are read");
        }
    }
    at = r.position();
    if (r.Int32("the class's library id") != libraryId) {
        r.Fail(at, "the class names a library that was not declared");
    }

    std::set<std::int32_t> ids{classId};
    record.members.reserve(names.size());
    for (auto& name : names) {
        at = r.position();
        std::uint8_t type = r.Byte("a member value");
        if (type != kBinaryObjectString) {
            r.Fail(at, "member '" + name +
                           "': expected a string record (record type 6), got record type " +
                           std::to_string(type));
        }
        at = r.position();
        std::int32_t id = r.Int32("a string object id");
        if (id <= 0) r.Fail(at, "object id is not positive");
        if (!ids.insert(id).second) r.Fail(at, "object id " + std::to_string(id) + " used twice");
        std::string value = r.String("a member value");
        record.members.emplace_back(std::move(name), std::move(value));
    }

    r.Expect(kMessageEnd, "the message end");
    if (r.remaining() != 0) {
        r.Fail(r.position(), std::to_string(r.remaining()) + " bytes after the message end");
    }
    return record;
}

}  // namespace eng::codec::nrbf
