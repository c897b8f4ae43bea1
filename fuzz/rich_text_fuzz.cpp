// The text layout from any text (other players' chat reaches it, rich-text tags and all)
// and any settings: it lays the text out in lines that start inside the text, with
// finite sizes, and never reads past it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/text_generator.h"

using namespace eng::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TextGenerationSettings settings;
    // Sizes of zero and below are in range on purpose, as the layout has to cope with them too.
    settings.fontSize = in.ConsumeIntegralInRange<int>(-4, 300);
    settings.fontStyle = static_cast<FontStyle>(in.ConsumeIntegralInRange<int>(0, 3));
    settings.lineSpacing = in.ConsumeFloatingPointInRange<float>(-2.0f, 4.0f);
    settings.richText = in.ConsumeBool();
    settings.textAnchor = static_cast<TextAnchor>(in.ConsumeIntegralInRange<int>(0, 8));
    settings.horizontalOverflow = in.ConsumeBool() ? HorizontalWrapMode::Wrap
                                                   : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = in.ConsumeBool() ? VerticalWrapMode::Truncate
                                                 : VerticalWrapMode::Overflow;
    settings.resizeTextForBestFit = in.ConsumeBool();
    // The two limits are drawn independently, so the minimum can exceed the maximum, for example
    // 80 against 0.
    settings.resizeTextMinSize = in.ConsumeIntegralInRange<int>(0, 80);
    settings.resizeTextMaxSize = in.ConsumeIntegralInRange<int>(0, 300);
    settings.generationExtents = {in.ConsumeFloatingPointInRange<float>(0.0f, 2000.0f),
                                  in.ConsumeFloatingPointInRange<float>(0.0f, 2000.0f)};
    // The provider takes numbers and flags from the end of the input, so the text is what remains
    // at the front. When the input runs out, the settings fall to their lower bounds and the text
    // is empty.
    const std::string text = in.ConsumeRemainingBytesAsString();

    const TextLayout layout = TextGenerator::Populate(text, settings);
    // Line starts are compared in code points, not bytes: a two-byte UTF-8 letter counts as one.
    const int codePoints = CodePointCount(text);
    int previous = -1;
    for (const auto& line : layout.lines) {
        // A start equal to the count is accepted, since a line may begin just past the last
        // character. Equal starts on successive lines pass too; only a step backwards aborts.
        if (line.startCharIdx < 0 || line.startCharIdx > codePoints || line.startCharIdx < previous)
            std::abort();
        // isfinite refuses NaN as well as both infinities.
        if (!std::isfinite(line.width) || !std::isfinite(line.height) || !std::isfinite(line.topY))
            std::abort();
        previous = line.startCharIdx;
    }
    if (!std::isfinite(layout.width) || !std::isfinite(layout.height)) std::abort();
    if (layout.visibleLineCount < 0 ||
        layout.visibleLineCount > static_cast<int>(layout.lines.size()))
        std::abort();
    (void)TextGenerator::GetPreferredWidth(text, settings);
    (void)TextGenerator::GetPreferredHeight(text, settings);
    (void)EncodeUtf8(DecodeUtf8(text));
    return 0;
}
