// The text-measuring stand-in: glyph widths by script, line breaking with line starts,
// rich-text tags, and best fit, checked against widths worked out by hand.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

TEST(TextGeneratorTest, GlyphAdvancesByScript) {
    struct Case {
        char32_t cp;
        float px;  // at size 10
    };
    const Case cases[] = {
        {U'a', 5},     {U'1', 5.5f}, {U' ', 2.5f}, {U'W', 8},   {U'i', 2.5f},
        {U'é', 5.5f},  {U'日', 10},  {U'あ', 10},  {U'、', 10}, {U'Ａ', 10},
        {U'한', 9.5f}, {U'\n', 0},   {0x200B, 0},  {U'→', 6},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TextGenerator::GlyphAdvance(c.cp, 10), c.px) << static_cast<int>(c.cp);
    Font wide{"Wide", 2.0f, 1.5f};
    EXPECT_FLOAT_EQ(TextGenerator::GlyphAdvance(U'a', 10, &wide), 10);
    EXPECT_FLOAT_EQ(TextGenerator::GlyphAdvance(U'a', 10, nullptr, true), 5.5f);
    EXPECT_FLOAT_EQ(TextGenerator::LineHeight(10, &wide, 2), 30);
}

TEST(TextGeneratorTest, LineBreakingReportsLineStarts) {
    struct Case {
        std::string text;
        float width;
        std::vector<int> starts;
    };
    // Size 10: Latin letters 5 px, spaces 2.5, ideographs and kana 10, Hangul 9.5.
    const std::vector<Case> cases = {
        {"aaaa bbbb cccc", 100, {0}},
        {"aaaa bbbb cccc", 45, {0, 10}},  // "aaaa bbbb" is 42.5 wide
        {"aaaa bbbb cccc", 30, {0, 5, 10}},
        {"aaaaaaaaaa", 20, {0, 4, 8}},  // a word too long for a line breaks where it must
        {"日本語です", 25, {0, 2, 4}},  // CJK breaks between any two characters
        {"안녕 하세요", 30, {0, 3}},    // Hangul too; the space stays on the first line
        {"ab\ncd", 100, {0, 3}},
        {"ab\n", 100, {0, 3}},
        {"", 100, {0}},
        {"<color=#ff0000>aaaa</color> bbbb", 30, {0, 28}},  // tags take no room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.width));
        TextGenerationSettings st;
        st.fontSize = 10;
        st.generationExtents = {c.width, 1000};
        auto layout = TextGenerator::Populate(c.text, st);
        std::vector<int> starts;
        for (auto& l : layout.lines) starts.push_back(l.startCharIdx);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(TextGeneratorTest, LineWidthsExcludeTrailingSpacesAndRichTextCanBeOff) {
    TextGenerationSettings st;
    st.fontSize = 10;
    st.generationExtents = {30, 1000};
    auto layout = TextGenerator::Populate("aaaa bbbb", st);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 20);
    EXPECT_FLOAT_EQ(layout.lines[1].topY, 12);
    EXPECT_FLOAT_EQ(layout.height, 24);

    st.richText = false;
    st.generationExtents = {1000, 1000};
    EXPECT_GT(TextGenerator::Populate("<b>ab</b>", st).width, 10);
    st.richText = true;
    EXPECT_FLOAT_EQ(TextGenerator::Populate("<b>ab</b>", st).width, 11);  // bold: 10% wider
    EXPECT_FLOAT_EQ(TextGenerator::Populate("<size=20>ab</size>cd", st).width, 30);
    // Not a known tag: drawn as text (a < u n k n o w n > = 5 * 9 + 8).
    EXPECT_FLOAT_EQ(TextGenerator::Populate("a<unknown>", st).width, 53);
}

TEST(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        std::string text;
        Vector2 box;
        int minSize, maxSize;
        VerticalWrapMode vertical;
        int expected;
    };
    const std::vector<Case> cases = {
        // 2 em wide, 1.2 em high: the height limits it (50 / 1.2 = 41.7).
        {"Hello", {200, 50}, 10, 60, VerticalWrapMode::Truncate, 41},
        {"Hello", {200, 50}, 10, 40, VerticalWrapMode::Truncate, 40},
        // 4.25 em on one line up to 47; larger sizes wrap to two lines, too tall for 100.
        {"Hello Hello", {200, 100}, 10, 60, VerticalWrapMode::Truncate, 47},
        // Six ideographs: one line up to 33 (198 px); at 34 they wrap and the box is too low.
        {"日本語日本語", {200, 50}, 10, 60, VerticalWrapMode::Truncate, 33},
        // Same text, height not enforced: wrapped lines always fit the width.
        {"日本語日本語", {200, 50}, 10, 60, VerticalWrapMode::Overflow, 60},
        // Five syllables of 0.95 em: one line up to 150 / 4.75 = 31.6.
        {"안녕하세요", {150, 50}, 10, 60, VerticalWrapMode::Truncate, 31},
        // Nothing fits: the minimum size.
        {"Hello", {20, 10}, 10, 20, VerticalWrapMode::Truncate, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextGenerationSettings st;
        st.fontSize = 14;
        st.resizeTextForBestFit = true;
        st.resizeTextMinSize = c.minSize;
        st.resizeTextMaxSize = c.maxSize;
        st.verticalOverflow = c.vertical;
        st.generationExtents = c.box;
        EXPECT_EQ(TextGenerator::ResolveFontSize(c.text, st), c.expected);
        EXPECT_EQ(TextGenerator::Populate(c.text, st).fontSizeUsed, c.expected);
    }
}

TEST(TextGeneratorTest, Utf8RoundTripAndBadBytes) {
    std::string s = "a한日\xF0\x9F\x98\x80";
    EXPECT_EQ(DecodeUtf8(s), (std::u32string{U'a', U'한', U'日', 0x1F600}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"
                         "b"),
              (std::u32string{0xFFFD, 0xFFFD, U'b'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(CodePointCount("닉네임"), 3);
}

class TextComponentTest : public UiTest {};

TEST_F(TextComponentTest, TextLaysOutInItsRectangleAndRelayoutsOnChange) {
    GameObject* canvas = MakeCanvas("canvas");
    auto* t = MakeRect("txt_desc", canvas, {}, {200, 50})->AddComponent<Text>();
    t->SetText("Hello");
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(10);
    t->SetResizeTextMaxSize(42);  // what the OK box sets
    EXPECT_EQ(t->fontSizeUsed(), 41);
    t->rectTransform()->SetSizeDelta({200, 100});
    EXPECT_EQ(t->fontSizeUsed(), 42);
    t->SetResizeTextForBestFit(false);
    t->SetFontSize(20);
    EXPECT_EQ(t->fontSizeUsed(), 20);

    t->rectTransform()->SetSizeDelta({30, 100});
    t->SetFontSize(10);
    t->SetText("aaaa bbbb cccc");
    EXPECT_EQ(t->lineStarts(), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(t->lineCount(), 3);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 65);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 36);
    t->SetLineSpacing(2);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 72);

    t->SetFont(std::make_shared<Font>(Font{"Half", 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(t->preferredWidth(), 32.5f);
}

}  // namespace
}  // namespace eng::ui::testing
