/*
 * Checks the mapping between C++ records and JSON. Each record type is described once, by a field
 * macro or a hand-written EngFields, and ParseJson, ReadJson, ToJson and DumpJson all work from
 * that description. The tests read every supported kind of member, compare error messages word for
 * word, and write values back to see that nothing is lost. Others cover members carried as text,
 * the nesting limit for incoming text, and the order in which members are written.
 */
#include "platform/codec/json_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/case_name.h"

namespace codec_json_test {

// The underlying type sets the accepted range: the error table expects 40000 to be refused as out
// of range for int16. Values are carried as numbers, not by name.
enum class Rank : std::int16_t { Low = 1, High = 9 };

struct Item {
    int id = 0;
    std::string name;
};
ENG_FIELDS(Item, id, name);

// Holds one member of each supported kind. Some defaults are deliberately not zero, such as -1 and
// Low, so that a member left alone by the reader can be told from one that was read as 0.
struct Reply {
    int result = -1;
    std::string result_message;
    std::int64_t serverTime = 0;
    std::uint64_t big = 0;
    std::int8_t small = 0;
    double rate = 0;
    float scale = 1;
    bool ok = false;
    Rank rank = Rank::Low;
    std::vector<Item> items;
    std::optional<int> bonus;
    std::map<std::string, int> counts;
    // JSON keys are strings, so an integer key is converted both ways: "7" is read as 7, and -4 is
    // written as "-4".
    std::map<int, std::string> labels;
    Item main;
    // Takes whatever JSON stands there, without a description of its own.
    nlohmann::json extra;
};
ENG_FIELDS(Reply, result, result_message, serverTime, big, small, rate, scale, ok, rank, items,
           bonus, counts, labels, main, extra);

struct Base {
    int result = -1;
};
ENG_FIELDS(Base, result);

// Only the own member is listed in the description below; those of Base come in through the base
// named in the macro.
struct Derived : Base {
    int gem = 0;
};
ENG_FIELDS_DERIVED(Derived, Base, gem);

// Hand-written description: other JSON names and members carried as text.
struct Ids {
    std::int64_t playerId = 0;
    int level = 0;
    std::vector<std::int64_t> friends;
    double ratio = 0;
};
// The Tag parameter carries no data. It lets argument-dependent lookup find this overload through
// Ids, so the function has to stay in the namespace of that type.
constexpr auto EngFields(eng::codec::Tag<Ids>) {
    using eng::codec::Member;
    // AsString writes the number as a JSON string, and on a vector applies to each element;
    // NumberOrString writes a plain number. Both accept either form when reading.
    return eng::codec::Fields(Member("player_id", &Ids::playerId).AsString(),
                              Member("level", &Ids::level).NumberOrString(),
                              Member("friends", &Ids::friends).AsString(),
                              Member("ratio", &Ids::ratio).AsString());
}
ENG_CHECK_FIELDS(Ids);

static_assert(eng::codec::Described<Reply>);
static_assert(!eng::codec::Described<int>);
// One key for the member of Base and one for gem: numbering runs on across the base, so the next
// free key is 2.
static_assert(eng::codec::NextKey<Derived>() == 2);

}  // namespace codec_json_test

namespace {

using namespace codec_json_test;
using eng::codec::JsonError;
using eng::codec::ParseJson;

TEST(CodecJson, ReadsEveryKindOfMember) {
    auto r = ParseJson<Reply>(R"({
        "result": 0, "result_message": "ok", "serverTime": 9007199254740993,
        "big": 18446744073709551615, "small": -128, "rate": 0.25, "scale": 2, "ok": true,
        "rank": 9, "items": [{"id": 1, "name": "a"}, {"id": 2}], "bonus": 5,
        "counts": {"x": 1}, "labels": {"7": "seven"}, "main": {"name": "m"},
        "extra": {"any": [1, 2]}, "unknown": {"ignored": true}})");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.result_message, "ok");
    EXPECT_EQ(r.serverTime, 9007199254740993);  // 2^53 + 1: exact, not through double
    // This value is beyond the int64 range, so unsigned integers need a path of their own.
    EXPECT_EQ(r.big, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(r.small, -128);
    EXPECT_EQ(r.rate, 0.25);
    EXPECT_EQ(r.scale, 2.0f);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rank, Rank::High);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[1].id, 2);
    // The second item has no name in the text; an element starts from its own defaults.
    EXPECT_EQ(r.items[1].name, "");
    EXPECT_EQ(r.bonus, 5);
    EXPECT_EQ(r.counts.at("x"), 1);
    EXPECT_EQ(r.labels.at(7), "seven");
    EXPECT_EQ(r.main.name, "m");
    EXPECT_EQ(r.extra["any"][1], 2);
}

TEST(CodecJson, MissingMembersKeepDefaultsAndNullKeepsReferenceLikeDefaults) {
    Reply start;
    start.result_message = "keep";
    start.items = {Item{3, "c"}};
    start.bonus = 4;
    // Null is treated by type: the string and the vector keep what they held, while the optional
    // is emptied, since null is its way to say "no value". For a plain int null is an error, as
    // the table below shows.
    eng::codec::ReadJson(
        nlohmann::json::parse(R"({"result_message": null, "items": null, "bonus": null})"), start);
    EXPECT_EQ(start.result, -1);
    EXPECT_EQ(start.result_message, "keep");
    ASSERT_EQ(start.items.size(), 1u);
    EXPECT_FALSE(start.bonus.has_value());
}

TEST(CodecJson, DerivedRecordReadsAndWritesBaseMembers) {
    auto d = ParseJson<Derived>(R"({"result": 0, "gem": 50})");
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.gem, 50);
    EXPECT_EQ(eng::codec::ToJson(d), nlohmann::json::parse(R"({"result": 0, "gem": 50})"));
    // An absent base member keeps the default from Base.
    EXPECT_EQ(ParseJson<Derived>("{}").result, -1);
}

struct BadCase {
    const char* json;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << eng_testing::PlainWords(c.message);
}

// Each row is one text for Reply and the complete message it must cause, so any change of wording,
// path or type name shows up here.
class CodecJsonErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CodecJsonErrors, NameTheMemberAndTheProblem) {
    try {
        ParseJson<Reply>(GetParam().json);
        FAIL() << "no error for " << GetParam().json;
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// 1e2 equals 100 but is refused, since the parser delivers exponent notation as a floating-point
// number. In the same way 18446744073709551616, which is 2^64, fits no 64-bit integer and arrives
// as a double, so it gets the "fractional or out-of-range" message, while 9223372036854775808
// still fits uint64 and is reported against int64. Paths add an index for arrays and a dot for
// members and map keys, as in items[1].id. The cut-off text is 11 bytes long, so byte 12 is its
// end.
INSTANTIATE_TEST_SUITE_P(
    Table, CodecJsonErrors,
    ::testing::Values(
        BadCase{R"({"result": "0"})", "JSON member 'result': expected an integer, got a string"},
        BadCase{
            R"({"result": 1.5})",
            "JSON member 'result': expected an integer, got a fractional or out-of-range number"},
        BadCase{
            R"({"result": 1e2})",
            "JSON member 'result': expected an integer, got a fractional or out-of-range number"},
        BadCase{R"({"result": 2147483648})",
                "JSON member 'result': integer out of range for int32"},
        BadCase{R"({"small": 128})", "JSON member 'small': integer out of range for int8"},
        BadCase{R"({"big": -1})", "JSON member 'big': integer out of range for uint64"},
        BadCase{R"({"serverTime": 9223372036854775808})",
                "JSON member 'serverTime': integer out of range for int64"},
        BadCase{R"({"serverTime": 18446744073709551616})",
                "JSON member 'serverTime': expected an integer, got a fractional or out-of-range "
                "number"},
        BadCase{R"({"result": null})", "JSON member 'result': expected an integer, got null"},
        BadCase{R"({"ok": 1})", "JSON member 'ok': expected a boolean, got an integer"},
        BadCase{R"({"rate": "0.5"})", "JSON member 'rate': expected a number, got a string"},
        BadCase{R"({"scale": 1e300})", "JSON member 'scale': number out of range for float"},
        BadCase{R"({"rank": 40000})", "JSON member 'rank': integer out of range for int16"},
        BadCase{R"({"result_message": 5})",
                "JSON member 'result_message': expected a string, got an integer"},
        BadCase{R"({"items": {}})", "JSON member 'items': expected an array, got an object"},
        BadCase{R"({"items": [{"id": 1}, {"id": "x"}]})",
                "JSON member 'items[1].id': expected an integer, got a string"},
        BadCase{R"({"items": [7]})", "JSON member 'items[0]': expected an object, got an integer"},
        BadCase{R"({"main": {"id": true}})",
                "JSON member 'main.id': expected an integer, got a boolean"},
        BadCase{R"({"counts": {"x": "1"}})",
                "JSON member 'counts.x': expected an integer, got a string"},
        BadCase{R"({"labels": {"seven": "7"}})",
                "JSON member 'labels.seven': map key is not an integer"},
        BadCase{R"([1])", "JSON: expected an object, got an array"},
        BadCase{R"({"result": )", "JSON: not valid JSON (error at byte 12)"},
        BadCase{R"({"rate": 1E9551})",
                "JSON: not valid JSON (a number is too large for a double)"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest needs a unique name for each row, and messages repeat: the rows for 1.5 and
        // 1e2 expect the same one. The index is therefore passed along.
        return eng_testing::CaseName(info.index, info.param.message);
    });

TEST(CodecJson, MembersCarriedAsTextReadEitherFormAndWriteTheirOwn) {
    // The friends array mixes both forms, so the choice is made per element.
    auto ids = ParseJson<Ids>(
        R"({"player_id": "9223372036854775807", "level": "12", "friends": ["1", 2], "ratio": "0.5"})");
    EXPECT_EQ(ids.playerId, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ids.level, 12);
    EXPECT_EQ(ids.friends, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(ids.ratio, 0.5);
    EXPECT_EQ(ParseJson<Ids>(R"({"player_id": 5, "level": 6})").playerId, 5);

    auto j = eng::codec::ToJson(ids);
    // Written as text whichever form was read; level came in as "12" and goes out as a number.
    EXPECT_EQ(j["player_id"], "9223372036854775807");
    EXPECT_EQ(j["level"], 12);
    EXPECT_EQ(j["friends"], nlohmann::json::parse(R"(["1", "2"])"));
    EXPECT_EQ(j["ratio"], "0.5");

    // The whole string must be one integer: trailing letters, leading space, a plus sign, a
    // fraction or nothing at all are errors, not partial reads.
    for (const char* bad :
         {R"({"player_id": "12a"})", R"({"player_id": " 1"})", R"({"player_id": "+1"})",
          R"({"player_id": "1.0"})", R"({"player_id": ""})"}) {
        EXPECT_THROW(ParseJson<Ids>(bad), JsonError) << bad;
    }
    // The digits are well formed, but the value is over 2147483647, so the range check applies to
    // text as well.
    EXPECT_THROW(ParseJson<Ids>(R"({"level": "99999999999"})"), JsonError);
}

TEST(CodecJson, RoundTripKeepsEveryValueExactly) {
    // The values sit at the edges where a detour through another type would lose something: both
    // 64-bit extremes do not survive it in general, 0.1f is no exact double of 0.1, and the string
    // needs escapes and UTF-8.
    Reply r;
    r.result = 7;
    r.result_message = "日本語 \"quoted\"";
    r.serverTime = std::numeric_limits<std::int64_t>::min();
    r.big = std::numeric_limits<std::uint64_t>::max();
    r.rate = 0.1;
    r.scale = 0.1f;
    r.rank = Rank::High;
    r.items = {{1, "a"}, {2, "b"}};
    r.bonus = 3;
    r.counts = {{"a", 1}};
    r.labels = {{-4, "minus four"}};
    r.main = {9, "main"};
    r.extra = {{"k", "v"}};
    std::string text = eng::codec::DumpJson(r);
    auto back = ParseJson<Reply>(text);
    // Reply has no equality operator, so the two records are compared through their JSON.
    EXPECT_EQ(eng::codec::ToJson(back), eng::codec::ToJson(r));
    EXPECT_EQ(back.serverTime, r.serverTime);
    EXPECT_EQ(back.scale, 0.1f);
    // A float is written with its own shortest digits, not those of the widened double.
    EXPECT_NE(text.find("\"scale\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"labels\":{\"-4\":\"minus four\"}"), std::string::npos) << text;
}

TEST(CodecJson, WritingRefusesWhatJsonCannotHold) {
    Reply r;
    // JSON has no notation for infinity. The writer must refuse it and name the member, instead of
    // putting something else in its place.
    r.rate = std::numeric_limits<double>::infinity();
    try {
        eng::codec::ToJson(r);
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "rate");
    }
    // The bytes FF and FE never occur in UTF-8, so the string cannot be written as JSON text.
    Item bad{1, std::string("\xff\xfe")};
    EXPECT_THROW(eng::codec::DumpJson(bad), JsonError);
}

TEST(CodecJson, PlainValuesUseTheSameRules) {
    // Top-level values need no record around them: vectors, integers and optionals follow the
    // member rules, including the range check that stops 300 at uint8.
    EXPECT_EQ(eng::codec::FromJson<std::vector<int>>(nlohmann::json::parse("[1,2]")),
              (std::vector<int>{1, 2}));
    EXPECT_THROW(eng::codec::FromJson<std::uint8_t>(nlohmann::json(300)), JsonError);
    EXPECT_EQ(eng::codec::ToJson(std::optional<int>()), nlohmann::json(nullptr));
}

TEST(CodecJson, ServerTextTakesTheDepthLimit) {
    // Accepted, such a value overflows the stack when it is next copied or written.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    try {
        (void)eng::codec::ParseJsonText(deep);
        FAIL() << "parsed";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than 256 levels"), std::string::npos)
            << e.what();
    }
    // The limit also holds when the depth sits inside a member of a record, here one that expects
    // an int.
    EXPECT_THROW((void)eng::codec::ParseJson<Reply>(R"({"result": )" + deep + "}"), JsonError);
    // 256 levels are still accepted. The size is 1 because the outermost array holds just the next
    // one.
    EXPECT_EQ(eng::codec::ParseJsonText(std::string(256, '[') + std::string(256, ']')).size(), 1u);
}

}  // namespace

namespace {
// The member names are out of alphabetical order on purpose: zeta comes first, so output sorted by
// name would differ from output in declared order.
struct Transfer {
    int zeta = 1;
    std::string alpha = "a";
    std::vector<Item> middle = {{2, "x"}};
    std::optional<Item> beta;
    // Iteration order of an unordered_map is unspecified, so the writer has to sort the keys for
    // its text to be the same on each run. The expected text lists a, b, c, although b is inserted
    // first.
    std::unordered_map<std::string, int> counts = {{"b", 2}, {"a", 1}, {"c", 3}};
};
// This list, not the layout of the struct, gives the order of the written members; the two agree
// here.
ENG_FIELDS(Transfer, zeta, alpha, middle, beta, counts);
}  // namespace

TEST(CodecJson, RecordsWriteTheirMembersInDeclaredOrder) {
    Transfer t;
    t.beta = Item{5, "e"};
    const std::string text = eng::codec::DumpJson(t);
    // Compared as text, because comparing parsed objects would not notice a different member
    // order.
    EXPECT_EQ(text,
              R"({"zeta":1,"alpha":"a","middle":[{"id":2,"name":"x"}],"beta":{"id":5,"name":"e"},)"
              R"("counts":{"a":1,"b":2,"c":3}})");
    // Reading does not care about the order.
    auto back = ParseJson<Transfer>(R"({"counts":{"z":9},"alpha":"q","zeta":4})");
    EXPECT_EQ(back.zeta, 4);
    EXPECT_EQ(back.alpha, "q");
    EXPECT_EQ(back.counts.at("z"), 9);
    // Reading the text back must give an equal value, including the optional that was set only on
    // this object.
    EXPECT_EQ(eng::codec::ToJson(ParseJson<Transfer>(text)), eng::codec::ToJson(t));
}
