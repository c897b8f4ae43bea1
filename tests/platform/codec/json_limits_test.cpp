#include "platform/codec/json_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using eng::codec::JsonTextError;
using eng::codec::kMaxJsonDepth;
using eng::codec::ParseJsonChecked;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Nested(std::size_t levels, std::string_view inside = "") {
    return std::string(levels, '[') + std::string(inside) + std::string(levels, ']');
}

TEST(CodecJsonLimits, EveryFailureIsOneErrorThatNeverQuotesTheText) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"broken", R"({"password":"hunter2")"},
        {"number out of range", R"({"password":"hunter2","n":1e999})"},
        {"too deep", Nested(kMaxJsonDepth + 1, R"("hunter2")")},
        {"far too deep", Nested(100000, R"("hunter2")")},
        {"too deep in objects", std::string(300, '{') + std::string(300, '}')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)ParseJsonChecked(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonTextError& e) {
            EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
            EXPECT_THAT(e.what(), Not(HasSubstr("1e999")));
        }
    }
}

TEST(CodecJsonLimits, TheLimitItselfAndBracketsInsideTextsPass) {
    EXPECT_EQ(eng::codec::JsonDepth(ParseJsonChecked(Nested(kMaxJsonDepth))), kMaxJsonDepth);
    const auto text = ParseJsonChecked(R"({"t":")" + std::string(1000, '[') + R"(\"{"})");
    EXPECT_EQ(text.at("t").get<std::string>().size(), 1002u);
    EXPECT_EQ(ParseJsonChecked("// note\n[1]", {kMaxJsonDepth, true}), nlohmann::json({1}));
    EXPECT_THROW((void)ParseJsonChecked(Nested(3), {2, false}), JsonTextError);
}

TEST(CodecJsonLimits, HandedValuesAreMeasuredWithoutRecursion) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 1; i < 100000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));  // moved: a copy would recurse per level
        deep = std::move(outer);
    }
    EXPECT_GT(eng::codec::JsonDepth(deep), kMaxJsonDepth);
    try {
        eng::codec::RequireJsonDepth(deep, "the value");
        ADD_FAILURE();
    } catch (const JsonTextError& e) {
        EXPECT_THAT(e.what(), HasSubstr("the value nests deeper than 256 levels"));
    }
    EXPECT_EQ(eng::codec::JsonDepth(nlohmann::json{{"a", {1, {{"b", 2}}}}}), 3u);
    EXPECT_EQ(eng::codec::JsonDepth(nlohmann::json(5)), 0u);
}

}  // namespace
