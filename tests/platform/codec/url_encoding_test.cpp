/*
 * Checks percent and form encoding in both directions, then whole form bodies built from name and
 * value pairs, and last the escapes that decoding must refuse with UrlEncodingError.
 */
#include "platform/codec/url_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace eng::codec;

TEST(CodecUrlEncoding, UnreservedStayEverythingElseIsEscaped) {
    struct Row {
        std::string plain, percent, form;
    };
    const Row rows[] = {
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b", "a+b"},
        {"&=+%/?#", "%26%3D%2B%25%2F%3F%23", "%26%3D%2B%25%2F%3F%23"},
        {"é", "%C3%A9", "%C3%A9"},
        {std::string("\0\x7f", 2), "%00%7F", "%00%7F"},
        {"", "", ""},
    };
    // Each row is encoded and decoded in both styles. They differ only for the space, which is %20
    // in one and a plus sign in the other.
    for (const auto& row : rows) {
        EXPECT_EQ(PercentEncode(row.plain), row.percent);
        EXPECT_EQ(FormEncode(row.plain), row.form);
        EXPECT_EQ(PercentDecode(row.percent), row.plain);
        EXPECT_EQ(FormDecode(row.form), row.plain);
    }
    // Plain percent decoding leaves a plus sign alone; turning it into a space belongs to the form
    // style.
    EXPECT_EQ(PercentDecode("a+b"), "a+b");
    // Lower-case hex digits are accepted although the encoder writes upper-case ones.
    EXPECT_EQ(FormDecode("%c3%a9"), "é");
}

TEST(CodecUrlEncoding, FormBodyKeepsOrderAndRepeatedNames) {
    FormFields fields = {{"coupon_id", "AB 12"}, {"ids", "1"}, {"ids", "2"}, {"deviceId", "x/y"}};
    std::string body = EncodeForm(fields);
    EXPECT_EQ(body, "coupon_id=AB+12&ids=1&ids=2&deviceId=x%2Fy");
    EXPECT_EQ(DecodeForm(body), fields);
    // The empty piece between the two ampersands is dropped, while a name without an equals sign
    // is kept with an empty value.
    EXPECT_EQ(DecodeForm("a=1&&b&c="), (FormFields{{"a", "1"}, {"b", ""}, {"c", ""}}));
    EXPECT_TRUE(DecodeForm("").empty());
}

TEST(CodecUrlEncoding, BadEscapesAreErrors) {
    for (const char* bad : {"%", "%4", "%zz", "a%g1", "%%"}) {
        EXPECT_THROW(PercentDecode(bad), UrlEncodingError) << bad;
        // The same escapes inside a field's value must make the whole body fail.
        EXPECT_THROW(DecodeForm(std::string("x=") + bad), UrlEncodingError) << bad;
    }
}

}  // namespace
