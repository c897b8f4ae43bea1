/*
 * Checks a key-value store whose values are converted to the type the reader asks for. A setter
 * replaces whatever the key held, even a value of another type, and a getter falls back to its
 * default when the key is absent or the stored value cannot be converted. The conversion test runs
 * a table in which one stored value is read back through the five getters.
 */
#include "foundation/sound/value_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Brevik::Core {
namespace {

TEST(ValueStore, AbsentKeysGiveTheDefault) {
    ValueStore store;
    EXPECT_TRUE(store.IsAvailable());
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.GetBool("k"));
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store.GetLong("k", -3), -3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
}

TEST(ValueStore, SettersReplaceAndSucceed) {
    ValueStore store;
    EXPECT_TRUE(store.SetInt("k", 1));
    // The key held an int until now. The text replaces it rather than living beside it under its
    // own type.
    EXPECT_TRUE(store.SetString("k", "two"));
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k"), "two");
    EXPECT_TRUE(store.SetBool("b", true));
    // 1LL << 40 does not fit in 32 bits, so a store that narrowed longs to int would fail here.
    EXPECT_TRUE(store.SetLong("l", 1LL << 40));
    EXPECT_EQ(store.GetLong("l"), 1LL << 40);
}

// A value is converted when read, whatever type it was stored as.
struct ConversionCase {
    const char* what;
    std::function<void(ValueStore&)> set;
    // An expected -1 means the default came back, because the stored value has no reading as that
    // type. No row stores -1 itself.
    int asInt;            // default -1
    float asFloat;        // default -1
    std::int64_t asLong;  // default -1
    std::string asText;
    bool asBool;
};

TEST(ValueStore, ValuesAreConvertedOnReading) {
    // Halves round to the even neighbour, so 2.5 reads as 2 and -3.5 as -4, while 2.7 reads as 3.
    // Text must be a whole number to be read as an int: " 42 " gives 42 despite its spaces, but
    // "1.25" gives the default and is readable only as a float. As a bool, a number is true unless
    // it is zero, whereas the text " 42 " is false and "True" is true.
    const ConversionCase cases[] = {
        {"float 2.7", [](ValueStore& s) { s.SetFloat("k", 2.7f); }, 3, 2.7f, 3, "2.7", true},
        {"float 2.5 rounds to even", [](ValueStore& s) { s.SetFloat("k", 2.5f); }, 2, 2.5f, 2,
         "2.5", true},
        {"float -3.5", [](ValueStore& s) { s.SetFloat("k", -3.5f); }, -4, -3.5f, -4, "-3.5", true},
        {"int 5", [](ValueStore& s) { s.SetInt("k", 5); }, 5, 5.0f, 5, "5", true},
        {"int 0", [](ValueStore& s) { s.SetInt("k", 0); }, 0, 0.0f, 0, "0", false},
        {"bool true", [](ValueStore& s) { s.SetBool("k", true); }, 1, 1.0f, 1, "True", true},
        {"long beyond int", [](ValueStore& s) { s.SetLong("k", 1LL << 40); }, -1,
         static_cast<float>(1LL << 40), 1LL << 40, "1099511627776", true},
        {"text number", [](ValueStore& s) { s.SetString("k", " 42 "); }, 42, 42.0f, 42, " 42 ",
         false},
        {"text decimal", [](ValueStore& s) { s.SetString("k", "1.25"); }, -1, 1.25f, -1, "1.25",
         false},
        {"text true", [](ValueStore& s) { s.SetString("k", "True"); }, -1, -1.0f, -1, "True", true},
        {"text word", [](ValueStore& s) { s.SetString("k", "abc"); }, -1, -1.0f, -1, "abc", false},
    };
    for (const auto& c : cases) {
        // Each row gets a new store, so no value from the row before can answer a read.
        ValueStore store;
        c.set(store);
        EXPECT_EQ(store.GetInt("k", -1), c.asInt) << c.what;
        EXPECT_FLOAT_EQ(store.GetFloat("k", -1.0f), c.asFloat) << c.what;
        EXPECT_EQ(store.GetLong("k", -1), c.asLong) << c.what;
        EXPECT_EQ(store.GetString("k", "-"), c.asText) << c.what;
        EXPECT_EQ(store.GetBool("k"), c.asBool) << c.what;
    }
}

}  // namespace
}  // namespace Brevik::Core
