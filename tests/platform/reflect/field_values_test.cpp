/*
 * Moves values between JSON and a live component through its reflection table, in both directions,
 * and checks the enum name tables those conversions use. ValProbe carries the fields under test,
 * and the fixture registers it with its nested struct before it puts a fresh probe into its own
 * World. Reading goes from JSON text through SetField into the probe, while writing goes through
 * GetFields and back into a second probe. The failure test checks the error text and also that the
 * probe kept its earlier values. The enum and ParseValue tests at the end need neither a World nor
 * a registered type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace valuesns {

// The gap before 7 separates value from position: Jump is third in the list, yet the number 7 must
// select it, and 3 must be refused because no enumerator has that value.
enum class Mode { Idle, Run, Jump = 7 };
ENG_REFLECT_ENUM(Mode, Idle, Run, Jump)

// Names that differ from the enumerators, written by hand.
enum class Speed { Slow, Fast };
// The unnamed parameter only picks this overload by its type. The table is a function static,
// built on the first call and returned by reference, so it stays valid for later callers.
inline const eng::reflect::EnumTable<Speed>& EnumNamesOf(Speed) {
    static const eng::reflect::EnumTable<Speed> table{{Speed::Slow, "slow"}, {Speed::Fast, "fast"}};
    return table;
}

// An enum nested in a class, whose table has to be declared inside the class body through the
// friend form of the macro.
struct Holder {
    enum Side { Left, Right };
    ENG_REFLECT_ENUM_FRIEND(Side, Left, Right)
};

}  // namespace valuesns

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
using eng::reflect::EnumNames;
using eng::reflect::FieldError;
using eng::reflect::Json;
using eng::reflect::Registry;
using eng::reflect::SetField;
using eng::reflect::TypeBuilder;
using valuesns::Mode;

struct ValReward {
    std::string item;
    int count = 0;
    static void Reflect(TypeBuilder<ValReward>& t) {
        t.Field("item", &ValReward::item).Field("count", &ValReward::count);
    }
    // Compares both members, which lets the tests check whole rewards and vectors of rewards in
    // one expression.
    friend bool operator==(const ValReward&, const ValReward&) = default;
};

class ValProbe : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<ValProbe>& t) {
        // The strings are the JSON keys and the prefixes of error messages, so renaming one breaks
        // the cases below even if the member keeps its name. "size" goes through a getter and
        // setter, and size_ itself is not registered.
        t.Field("flag", &ValProbe::flag)
            .Field("count", &ValProbe::count)
            .Field("small", &ValProbe::small)
            .Field("level", &ValProbe::level)
            .Field("speed", &ValProbe::speed)
            .Field("ratio", &ValProbe::ratio)
            .Field("title", &ValProbe::title)
            .Field("offset", &ValProbe::offset)
            .Field("position", &ValProbe::position)
            .Field("tint", &ValProbe::tint)
            .Field("mode", &ValProbe::mode)
            .Field("pace", &ValProbe::pace)
            .Field("side", &ValProbe::side)
            .Field("ids", &ValProbe::ids)
            .Field("modes", &ValProbe::modes)
            .Field("limit", &ValProbe::limit)
            .Field("reward", &ValProbe::reward)
            .Field("rewards", &ValProbe::rewards)
            .Property("size", &ValProbe::size, &ValProbe::SetSize);
    }
    float size() const { return size_; }
    // Counts its calls, so a test can tell that a write went through the setter exactly once, or
    // not at all after a failed read.
    void SetSize(float s) {
        size_ = s;
        ++sizeSets;
    }

    bool flag = false;
    int count = 0;
    // Has a narrow range to test the limits: 255 is stored, 256 is refused instead of wrapping to
    // 0.
    std::uint8_t small = 0;
    // Takes 4000000000, which is beyond the largest 32-bit int (2147483647), so the value must not
    // pass through an int on its way here.
    unsigned level = 0;
    float speed = 0;
    double ratio = 0;
    std::string title;
    Vector2 offset;
    Vector3 position;
    Color tint;
    Mode mode = Mode::Idle;
    valuesns::Speed pace = valuesns::Speed::Slow;
    valuesns::Holder::Side side = valuesns::Holder::Left;
    std::vector<int> ids;
    std::vector<Mode> modes;
    // JSON null stands for the empty optional, both when it is read and when it is written.
    std::optional<int> limit;
    ValReward reward;
    std::vector<ValReward> rewards;
    float size_ = 1;
    int sizeSets = 0;
};

class FieldValuesTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so Register has to accept the same type under the same
    // name repeatedly.
    void SetUp() override {
        Registry::Register<ValReward>("ValReward");
        Registry::Register<ValProbe>("ValProbe");
        probe = GameObject::Create("probe")->AddComponent<ValProbe>();
    }
    // As a member, the World exists before SetUp creates the first object and lasts until the test
    // is over. The probe pointer is never deleted here.
    World world;
    ValProbe* probe = nullptr;
};

TEST_F(FieldValuesTest, ReadsEveryKindOfValue) {
    struct Case {
        const char* field;
        const char* json;
        std::function<bool(const ValProbe&)> holds;
    };
    // The cases share one probe and run in order, so later ones see what earlier ones stored:
    // limit is set to 5 first, which makes the null case prove that null clears it. A colour of
    // three numbers gets alpha 1, and in "#00FF0080" the last pair is hex 80, so alpha is 128 /
    // 255, about 0.502. The count 3.0 is taken because it has no fractional part.
    const std::vector<Case> cases = {
        {"flag", "true", [](auto& p) { return p.flag; }},
        {"count", "-42", [](auto& p) { return p.count == -42; }},
        {"count", "3.0", [](auto& p) { return p.count == 3; }},
        {"small", "255", [](auto& p) { return p.small == 255; }},
        {"level", "4000000000", [](auto& p) { return p.level == 4000000000u; }},
        {"speed", "1.5", [](auto& p) { return p.speed == 1.5f; }},
        {"ratio", "2", [](auto& p) { return p.ratio == 2.0; }},
        {"title", "\"Shop\"", [](auto& p) { return p.title == "Shop"; }},
        {"offset", "[1, 2]",
         [](auto& p) {
             return p.offset == Vector2{1, 2};
         }},
        {"offset", "{\"x\": 3, \"y\": 4}",
         [](auto& p) {
             return p.offset == Vector2{3, 4};
         }},
        {"position", "[1, 2, 3]",
         [](auto& p) {
             return p.position == Vector3{1, 2, 3};
         }},
        {"tint", "[1, 0, 0]", [](auto& p) { return p.tint == Color(1, 0, 0, 1); }},
        {"tint", "\"#00FF0080\"", [](auto& p) { return p.tint == Color(0, 1, 0, 128 / 255.0f); }},
        {"tint", "{\"r\": 0, \"g\": 0, \"b\": 1, \"a\": 0.5}",
         [](auto& p) { return p.tint == Color(0, 0, 1, 0.5f); }},
        {"mode", "\"Jump\"", [](auto& p) { return p.mode == Mode::Jump; }},
        {"mode", "7", [](auto& p) { return p.mode == Mode::Jump; }},
        {"pace", "\"fast\"", [](auto& p) { return p.pace == valuesns::Speed::Fast; }},
        {"side", "\"Right\"", [](auto& p) { return p.side == valuesns::Holder::Right; }},
        {"ids", "[3, 1, 2]",
         [](auto& p) {
             return p.ids == std::vector<int>{3, 1, 2};
         }},
        {"modes", "[\"Run\", \"Idle\"]",
         [](auto& p) {
             return p.modes == std::vector<Mode>{Mode::Run, Mode::Idle};
         }},
        {"limit", "5", [](auto& p) { return p.limit == 5; }},
        {"limit", "null", [](auto& p) { return !p.limit; }},
        {"reward", "{\"item\": \"gem\", \"count\": 3}",
         [](auto& p) {
             return p.reward == ValReward{"gem", 3};
         }},
        {"rewards", "[{\"item\": \"coin\"}, {\"count\": 2}]",
         [](auto& p) {
             // A key left out keeps the member's default: the first entry has no count and gets 0,
             // the second has no item and gets an empty string.
             return p.rewards == std::vector<ValReward>{{"coin", 0}, {"", 2}};
         }},
        {"size", "9.5", [](auto& p) { return p.size() == 9.5f && p.sizeSets == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        SetField(*probe, c.field, Json::parse(c.json));
        EXPECT_TRUE(c.holds(*probe));
    }
}

TEST_F(FieldValuesTest, ValuesThatDoNotFitThrowAndChangeNothing) {
    // These starting values differ from the defaults and from the inputs, so a half-applied write
    // would show. If [1, "x", 3] were stored element by element, ids would no longer be {9} after
    // the failure at index 1.
    probe->count = 11;
    probe->ids = {9};
    probe->mode = Mode::Run;
    probe->rewards = {{"keep", 1}};
    struct Case {
        const char* field;
        const char* json;
        const char* message;  // part of what()
    };
    // Each message starts with the path to the bad value, with indexes counted from 0: a number as
    // the item of the first reward is reported at rewards[0].item. An unknown field has no such
    // path, so the message names the type instead.
    const std::vector<Case> cases = {
        {"flag", "1", "flag: expects true or false, got a number"},
        {"count", "\"3\"", "count: expects a whole number, got a string"},
        {"count", "2.5", "count: expects a whole number"},
        {"small", "256", "small: expects a whole number from 0 to 255"},
        {"level", "-1", "level: expects a whole number from 0 to"},
        {"title", "5", "title: expects a string"},
        {"offset", "[1, 2, 3]", "offset: expects a Vector2"},
        {"offset", "{\"x\": 1}", "offset: a Vector2 [x, y] lacks 'y'"},
        {"tint", "\"#12345\"", "tint: expects a colour"},
        {"mode", "\"Fly\"",
         "mode: unknown valuesns::Mode name 'Fly' (expected one of: Idle, Run, Jump)"},
        {"mode", "3", "mode: expects a name of valuesns::Mode"},
        {"ids", "[1, \"x\", 3]", "ids[1]: expects a whole number"},
        {"rewards", "[{\"item\": \"a\"}, {\"cnt\": 1}]",
         "rewards[1]: ValReward has no field 'cnt'"},
        {"rewards", "[{\"item\": 4}]", "rewards[0].item: expects a string"},
        {"size", "\"big\"", "size: expects a number"},
        {"nothing", "1", "ValProbe has no field 'nothing'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        try {
            SetField(*probe, c.field, Json::parse(c.json));
            // Reached only when SetField returned without throwing. An exception of another type
            // is not caught below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Checked once after the whole loop, so a change made by any case is caught, though not which
    // case made it.
    EXPECT_EQ(probe->count, 11);
    EXPECT_EQ(probe->ids, std::vector<int>{9});
    EXPECT_EQ(probe->mode, Mode::Run);
    EXPECT_EQ(probe->rewards, (std::vector<ValReward>{{"keep", 1}}));
    EXPECT_EQ(probe->sizeSets, 0);  // a failed property read never calls the setter
}

TEST_F(FieldValuesTest, WritesValuesBackToJson) {
    SetField(*probe, "mode", "Jump");
    SetField(*probe, "rewards", Json::parse(R"([{"item": "gem", "count": 2}])"));
    // 0.5 has an exact float form, so the exact comparison with the JSON number below holds.
    probe->tint = Color(1, 0.5f, 0, 1);
    Json all = eng::reflect::GetFields(*probe);
    EXPECT_EQ(all["mode"], "Jump");
    EXPECT_EQ(all["rewards"], Json::parse(R"([{"item": "gem", "count": 2}])"));
    EXPECT_EQ(all["tint"], Json::parse("[1, 0.5, 0, 1]"));
    EXPECT_EQ(all["limit"], Json());
    // Round trip: what is written reads back to the same state.
    ValProbe* other = GameObject::Create("other")->AddComponent<ValProbe>();
    // Compares JSON with JSON, since ValProbe has no equality operator. The empty limit travels as
    // null, and size goes through the setter of the second probe.
    eng::reflect::SetFields(*other, all);
    EXPECT_EQ(eng::reflect::GetFields(*other), all);
}

TEST(EnumNamesTest, MapsNamesBothWays) {
    EXPECT_EQ(EnumNames<Mode>::Parse("Run"), Mode::Run);
    EXPECT_EQ(EnumNames<Mode>::TryParse("Jump"), Mode::Jump);
    EXPECT_EQ(EnumNames<Mode>::TryParse("jump"), std::nullopt);  // case-sensitive
    EXPECT_EQ(EnumNames<Mode>::Name(Mode::Jump), "Jump");
    // For a value without an enumerator Name falls back to the number as text, while TryName
    // reports that there is no name.
    EXPECT_EQ(EnumNames<Mode>::Name(static_cast<Mode>(3)), "3");
    EXPECT_EQ(EnumNames<Mode>::TryName(static_cast<Mode>(3)), std::nullopt);
    EXPECT_EQ(EnumNames<Mode>::Names(), (std::vector<std::string>{"Idle", "Run", "Jump"}));
    EXPECT_EQ(EnumNames<valuesns::Speed>::Name(valuesns::Speed::Fast), "fast");
    EXPECT_EQ(EnumNames<valuesns::Holder::Side>::Parse("Right"), valuesns::Holder::Right);
    try {
        EnumNames<Mode>::Parse("Walk");
        ADD_FAILURE() << "no error";
    } catch (const eng::reflect::EnumError& e) {
        // The complete text is compared here. The same error raised through SetField carries the
        // field path in front, as in "mode: unknown ...".
        EXPECT_STREQ(e.what(),
                     "unknown valuesns::Mode name 'Walk' (expected one of: Idle, Run, Jump)");
    }
}

TEST(EnumNamesTest, ABrokenTableIsRefused) {
    enum class Dup { A, B };
    using Table = eng::reflect::EnumTable<Dup>;
    // Two enumerators under one name would leave Parse no way to choose between them, so the
    // constructor throws.
    EXPECT_THROW(Table({{Dup::A, "x"}, {Dup::B, "x"}}), std::logic_error);
    // The text lists two names but only one value is given, so they cannot be paired.
    EXPECT_THROW(Table("A, B", {Dup::A}, "Dup"), std::logic_error);
}

TEST(FieldValueTest, ValuesReadOutsideTables) {
    EXPECT_EQ(eng::reflect::ParseValue<Vector3>(Json::parse("{\"x\":1,\"y\":2,\"z\":3}")),
              (Vector3{1, 2, 3}));
    // Three numbers are read as Euler angles in degrees. The check allows a tolerance because the
    // angle is converted to a quaternion and back.
    auto q = eng::reflect::ParseValue<eng::Quaternion>(Json::parse("[0, 90, 0]"));
    EXPECT_NEAR(q.eulerAngles().y, 90.0f, 1e-3);
    EXPECT_THROW(eng::reflect::ParseValue<Vector3>(Json::parse("[1, 2]")), FieldError);
}

}  // namespace
