/*
 * Checks the guarded JSON entry points, which bound nesting depth and byte length before a value
 * reaches the caller. ParseJsonChecked works on text, ReadJsonFile adds reading and the file name,
 * and JsonDepth and RequireJsonDepth measure values that are already built. Every failure must
 * arrive as a JsonTextError that tells its kind and place but never repeats the input. The word
 * "hunter2" is planted in the bad texts so that a message quoting them is caught.
 */
#include "platform/codec/json_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/temp_folder.h"

namespace {

using eng::codec::JsonParseOptions;
using eng::codec::JsonTextError;
using eng::codec::kMaxJsonDepth;
using eng::codec::ParseJsonChecked;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds arrays nested exactly that many levels deep: Nested(2, "1") is "[[1]]". With nothing
// inside, the innermost array is empty and still counts as a level.
std::string Nested(std::size_t levels, std::string_view inside = "") {
    return std::string(levels, '[') + std::string(inside) + std::string(levels, ']');
}

TEST(CodecJsonLimits, EveryFailureIsOneErrorThatNeverQuotesTheText) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The 100000-level text must fail in the same orderly way as the one just a level over the
    // limit, without using up the stack.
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
    // The limit is inclusive: a depth equal to kMaxJsonDepth passes, one more is refused above.
    EXPECT_EQ(eng::codec::JsonDepth(ParseJsonChecked(Nested(kMaxJsonDepth))), kMaxJsonDepth);
    // The string holds 1000 brackets, an escaped quote and a brace, 1002 characters once decoded.
    // If the escaped quote were taken for the end of the string, the brace after it would be
    // counted as nesting.
    const auto text = ParseJsonChecked(R"({"t":")" + std::string(1000, '[') + R"(\"{"})");
    EXPECT_EQ(text.at("t").get<std::string>().size(), 1002u);
    EXPECT_EQ(ParseJsonChecked("// note\n[1]", {kMaxJsonDepth, true}), nlohmann::json({1}));
    EXPECT_THROW((void)ParseJsonChecked(Nested(3), {2, false}), JsonTextError);
}

TEST(CodecJsonLimits, HandedValuesAreMeasuredWithoutRecursion) {
    nlohmann::json deep = nlohmann::json::array();
    // Starts at 1 because the innermost array already exists: 99999 wraps make 100000 levels.
    for (int i = 1; i < 100000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));  // moved: a copy would recurse per level
        deep = std::move(outer);
    }
    // Asks only for more than the limit, not for the exact depth.
    EXPECT_GT(eng::codec::JsonDepth(deep), kMaxJsonDepth);
    try {
        // The second argument becomes the subject of the error message.
        eng::codec::RequireJsonDepth(deep, "the value");
        ADD_FAILURE();
    } catch (const JsonTextError& e) {
        EXPECT_THAT(e.what(), HasSubstr("the value nests deeper than 256 levels"));
    }
    // Object, array and inner object make three levels; the scalars add none, so a bare 5 has
    // depth 0.
    EXPECT_EQ(eng::codec::JsonDepth(nlohmann::json{{"a", {1, {{"b", 2}}}}}), 3u);
    EXPECT_EQ(eng::codec::JsonDepth(nlohmann::json(5)), 0u);
}

TEST(CodecJsonLimits, CommentsAreReadAsTheParserReadsThem) {
    // A quote or bracket inside a comment neither opens a string nor nests.
    const std::string deep = Nested(200000);
    const JsonParseOptions comments{.ignoreComments = true};
    // Each lead hides a quote in a comment. A depth scan that took it for the start of a string
    // would skip all the brackets as text and let the parser meet 200000 levels. The variants also
    // cover a line comment ended by a carriage return alone and a backslash, which escapes nothing
    // inside a comment.
    for (const std::string& lead : {std::string("// \"\n"), std::string("/* \" */"),
                                    std::string("// \"\r"), std::string("/* \\\" */ ")}) {
        SCOPED_TRACE(lead);
        try {
            (void)ParseJsonChecked(lead + deep, comments);
            ADD_FAILURE() << "parsed";
        } catch (const JsonTextError& e) {
            // The kind matters here: a syntax error would mean the brackets were never counted.
            EXPECT_EQ(e.kind(), JsonTextError::Kind::TooDeep);
        }
    }
    // Brackets and quotes in comments do not count towards the depth either.
    EXPECT_EQ(ParseJsonChecked("// [[[\"\n[/* {{{\" */1]", {.maxDepth = 1, .ignoreComments = true}),
              nlohmann::json({1}));
    // Without comments allowed, the same text is no JSON at all.
    EXPECT_THROW((void)ParseJsonChecked("// \"\n" + deep), JsonTextError);
}

TEST(CodecJsonLimits, ErrorsNameThePositionAndTheLimit) {
    struct Case {
        const char* what;
        std::string text;
        JsonParseOptions options;
        JsonTextError::Kind kind;
        std::string mustSay;
    };
    const Case cases[] = {
        {"syntax", "{\"a\": 1,\n  \"b\": hunter2}", {}, JsonTextError::Kind::Syntax,
         "line 2, column 8"},
        {"too deep", "[\n [\n  [\"hunter2\"]]]", {.maxDepth = 2}, JsonTextError::Kind::TooDeep,
         "deeper than 2 levels (at line 3, column 3)"},
        {"too long", R"(["hunter2"])", {.maxBytes = 10}, JsonTextError::Kind::TooLarge,
         "longer than the limit of 10"},
        {"number", R"([1e999, "hunter2"])", {}, JsonTextError::Kind::NumberRange,
         "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)ParseJsonChecked(c.text, c.options);
            ADD_FAILURE() << "parsed";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_THAT(e.what(), HasSubstr(c.mustSay));
            EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
        }
    }
    // The text is 11 bytes long: a limit of 10 refuses it above, a limit of 11 takes it.
    EXPECT_EQ(ParseJsonChecked(R"(["hunter2"])", {.maxBytes = 11}), nlohmann::json({"hunter2"}));
}

TEST(CodecJsonLimits, FilesAreReadWithinTheLimitsAndErrorsNameTheFile) {
    eng::testing::TempFolder folder;
    const auto file = folder / "asset.json";
    eng::testing::TempFolder::Write(file, "// note\n{\"a\": [1]}");
    EXPECT_EQ(eng::codec::ReadJsonFile(file, {.ignoreComments = true}),
              nlohmann::json({{"a", {1}}}));

    struct Case {
        const char* what;
        std::string content;  // empty: no file
        JsonParseOptions options;
        JsonTextError::Kind kind;
        std::string mustSay;
    };
    // The length limit covers the whole file: 100 spaces and one digit fail at 64 bytes although
    // the value itself is tiny.
    const Case cases[] = {
        {"missing", "", {}, JsonTextError::Kind::Unreadable, "cannot read"},
        {"broken", "{\"a\":\n hunter2}", {}, JsonTextError::Kind::Syntax, "line 2, column 2"},
        {"deep under a comment", "// \"hunter2\n" + Nested(100000), {.ignoreComments = true},
         JsonTextError::Kind::TooDeep, "deeper than 256"},
        {"too long", std::string(100, ' ') + "1", {.maxBytes = 64}, JsonTextError::Kind::TooLarge,
         "longer than the limit of 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote; otherwise the case without content would find an
        // old file and not fail as unreadable.
        std::filesystem::remove(file);
        if (!c.content.empty()) eng::testing::TempFolder::Write(file, c.content);
        try {
            (void)eng::codec::ReadJsonFile(file, c.options);
            ADD_FAILURE() << "read";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            // The path leads the message, so a failure among many files can be traced.
            EXPECT_THAT(e.what(), HasSubstr(file.string() + ": "));
            EXPECT_THAT(e.what(), HasSubstr(c.mustSay));
            EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
        }
    }
    // A directory exists but cannot be read as a file, and must give the same error type.
    EXPECT_THROW((void)eng::codec::ReadJsonFile(folder.path()), JsonTextError);
}

}  // namespace
