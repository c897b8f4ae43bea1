/*
 * Stores the label's settings and lays the text out only when someone reads the result. Setters
 * that affect layout go through Changed, which drops the cached layout and marks the graphic
 * dirty; layout() then rebuilds it through TextGenerator. The preferred sizes bypass the cache and
 * are measured anew on each call.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace eng::ui {

void Text::Changed() {
    cacheValid_ = false;
    SetAllDirty();
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Changed();
}

void Text::SetFont(FontPtr f) {
    font_ = std::move(f);
    Changed();
}

void Text::SetFontSize(int s) {
    // Clamped before the comparison, so asking for 400 when the size is already 300 changes
    // nothing.
    s = std::clamp(s, 0, 300);
    if (s == fontSize_) return;
    fontSize_ = s;
    Changed();
}

void Text::SetFontStyle(FontStyle s) {
    fontStyle_ = s;
    Changed();
}

void Text::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Changed();
}

void Text::SetSupportRichText(bool v) {
    richText_ = v;
    Changed();
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m;
    Changed();
}

void Text::SetResizeTextForBestFit(bool v) {
    bestFit_ = v;
    Changed();
}

void Text::SetResizeTextMinSize(int s) {
    minSize_ = std::clamp(s, 0, 300);
    Changed();
}

void Text::SetResizeTextMaxSize(int s) {
    maxSize_ = std::clamp(s, 0, 300);
    Changed();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings st;
    // A raw pointer: the settings must not be used after this label lets go of its font.
    st.font = font_.get();
    st.fontSize = fontSize_;
    st.fontStyle = fontStyle_;
    st.lineSpacing = lineSpacing_;
    st.richText = richText_;
    st.textAnchor = alignment_;
    st.horizontalOverflow = horizontalOverflow_;
    st.verticalOverflow = verticalOverflow_;
    st.resizeTextForBestFit = bestFit_;
    st.resizeTextMinSize = minSize_;
    st.resizeTextMaxSize = maxSize_;
    st.generationExtents = extents;
    return st;
}

const TextLayout& Text::layout() const {
    RectTransform* rt = rectTransform();
    Vector2 extents = rt ? rt->rect().size() : Vector2{};
    // The extents are compared as well because resizing the rectangle doesn't go through Changed.
    // The returned reference points at the cache, so a later rebuild overwrites what it shows.
    if (!cacheValid_ || !(extents == cachedExtents_)) {
        cached_ = TextGenerator::Populate(text_, GetGenerationSettings(extents));
        cachedExtents_ = extents;
        cacheValid_ = true;
    }
    return cached_;
}

std::vector<int> Text::lineStarts() const {
    std::vector<int> out;
    for (auto& l : layout().lines) out.push_back(l.startCharIdx);
    return out;
}

float Text::preferredWidth() const {
    return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings({}));
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    Vector2 extents = rt ? rt->rect().size() : Vector2{};
    // Height depends on where lines wrap, so the current width is passed on; the height of the
    // rectangle plays no part.
    return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings({extents.x, 0}));
}

}  // namespace eng::ui
