/*
 * Defines the shared record that the JSON and MessagePack targets read, write and read again.
 * Sample inherits Header and holds a vector of Entry, so one parse goes through a base class,
 * nested records and two kinds of map. Each struct is paired with a field list naming its members,
 * and the two have to be changed together.
 */
#pragma once
// A record shape that exercises every member kind of the JSON and MessagePack readers.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/fields.h"

namespace fuzz {

enum class Kind : std::uint8_t { A = 0, B = 1 };

struct Entry {
    std::int64_t id = 0;
    std::string name;
    std::optional<double> weight;
};
ENG_FIELDS(Entry, id, name, weight);

struct Header {
    int code = -1;
    std::string msg;
};
ENG_FIELDS(Header, code, msg);

struct Sample : Header {
    std::uint64_t big = 0;
    std::int8_t tiny = 0;
    float ratio = 0;
    bool flag = false;
    Kind kind = Kind::A;
    std::vector<Entry> entries;
    std::map<std::string, std::int32_t> counts;
    std::map<std::int16_t, std::string> labels;
    std::vector<std::uint8_t> blob;
    std::int64_t textId = 0;
};
constexpr auto EngFields(eng::codec::Tag<Sample>) {
    using eng::codec::Member;
    // Numbering starts at NextKey<Header>(), so that Sample's own keys come after the inherited
    // ones instead of clashing with them.
    return eng::codec::Fields(
        eng::codec::Base<Header>,
        eng::codec::Numbered(eng::codec::NextKey<Header>(), Member("big", &Sample::big),
                             Member("tiny", &Sample::tiny), Member("ratio", &Sample::ratio),
                             Member("flag", &Sample::flag), Member("kind", &Sample::kind),
                             Member("entries", &Sample::entries), Member("counts", &Sample::counts),
                             Member("labels", &Sample::labels), Member("blob", &Sample::blob),
                             Member("text_id", &Sample::textId).AsString()));
}
ENG_CHECK_FIELDS(Sample);

}  // namespace fuzz
