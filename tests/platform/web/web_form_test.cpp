#include "platform/web/web_form.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::web {
namespace {

TEST(WebFormTest, EncodesFieldsInOrderWithEscapes) {
    struct Case {
        std::string name;
        std::string value;
        std::string encoded;
    };
    const Case cases[] = {
        {"a", "1", "a=1"},
        {"text", "x y", "text=x+y"},
        {"sym", "a&b=c", "sym=a%26b%3Dc"},
        {"plus", "1+1", "plus=1%2B1"},
        {"pct", "100%", "pct=100%25"},
        {"utf8", "\xC3\xA9", "utf8=%C3%A9"},
        {"safe", "A-z_0.9~", "safe=A-z_0.9~"},
        {"empty", "", "empty="},
        {"na me", "v", "na+me=v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebForm form;
        form.AddField(c.name, c.value);
        EXPECT_EQ(form.Encode(), c.encoded);
        const WebForm back = WebForm::Decode(c.encoded);
        ASSERT_EQ(back.fields().size(), 1u);
        EXPECT_EQ(back.fields()[0].first, c.name);
        EXPECT_EQ(back.fields()[0].second, c.value);
    }
}

TEST(WebFormTest, RepeatedNamesAndNumbersKeepTheirOrder) {
    WebForm form;
    form.AddField("id", 1);
    form.AddField("id", -20);
    form.AddField("id", 9000000000LL);
    form.AddField("name", "x");
    EXPECT_EQ(form.Encode(), "id=1&id=-20&id=9000000000&name=x");
    EXPECT_EQ(WebForm().Encode(), "");
}

TEST(WebFormTest, DecodeToleratesOddInput) {
    const WebForm form = WebForm::Decode("a=%zz&&b&c=%4&d=%41");
    ASSERT_EQ(form.fields().size(), 4u);
    EXPECT_EQ(form.fields()[0], (std::pair<std::string, std::string>{"a", "%zz"}));
    EXPECT_EQ(form.fields()[1], (std::pair<std::string, std::string>{"b", ""}));
    EXPECT_EQ(form.fields()[2], (std::pair<std::string, std::string>{"c", "%4"}));
    EXPECT_EQ(form.fields()[3], (std::pair<std::string, std::string>{"d", "A"}));
}

TEST(WebFormTest, UrlEscapingRoundTrips) {
    EXPECT_EQ(EscapeURL("a b/c?d=e&f"), "a%20b%2Fc%3Fd%3De%26f");
    EXPECT_EQ(UnEscapeURL("a%20b%2Fc+d"), "a b/c d");
    const std::string all = [] {
        std::string s;
        for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
        return s;
    }();
    EXPECT_EQ(UnEscapeURL(EscapeURL(all)), all);
}

}  // namespace
}  // namespace eng::web
