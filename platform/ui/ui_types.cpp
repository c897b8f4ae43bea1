/*
 * Describes the UI widgets to the reflection registry by name and attaches parsers to asset file
 * suffixes, so that data can fill in widgets and load the assets they refer to. RegisterTypes() is
 * the entry point and lets RegisterAll() complete once per process. RegisterAll() goes from plain
 * value structs to canvas types, graphics and effects, then the selectable controls, and ends with
 * the asset loaders and the LayoutRebuilder's own types. A widget that names a base with Base<>
 * lists just the members it adds.
 */
#include "platform/ui/ui_types.h"

#include <mutex>

#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_field.h"
#include "platform/ui/font.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/shadow.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_assets.h"

namespace eng::ui {

namespace {

using reflect::Registry;
using reflect::TypeBuilder;

// Ties one parser to files with the given suffixes. `parse` is copied into the loader and runs at
// a later load, so it must not capture references to locals.
template <class T, class Fn>
void Asset(const std::vector<std::string>& extensions, Fn parse) {
    Resources::RegisterLoader<T>(extensions, [parse](const AssetSource& source) {
        try {
            // The parsed value is shared as const, so holders of the same pointer cannot change it
            // under each other. Nothing here keeps the text alive once `parse` returns, so a T
            // cannot rely on views into it.
            return std::make_shared<const T>(parse(source.text()));
        } catch (const std::invalid_argument& e) {
            // A std::invalid_argument gets the source's origin put in front: origin
            // "main.font.json" and message "bad size" read "main.font.json: bad size". The type
            // changes to std::runtime_error, so a caller that catches std::invalid_argument will
            // not see it. Other exceptions pass through as they are.
            throw std::runtime_error(source.origin() + ": " + e.what());
        }
    });
}

// The string given with each type or member is its key in the registry, separate from the C++
// name. Renaming a C++ member needs just the pointers changed here, while changing a string breaks
// whatever still uses the old one. A type named in Base<> is registered earlier in this function;
// keep that order when adding one.
void RegisterAll() {
    // The value structs are registered by data member, with no setter that could check or adjust a
    // value. The component types further down use Property instead, so a write goes through the
    // component's own setter.
    Registry::Register<ColorBlock>("ColorBlock", [](TypeBuilder<ColorBlock>& t) {
        t.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("selectedColor", &ColorBlock::selectedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier)
            .Field("fadeDuration", &ColorBlock::fadeDuration);
    });
    Registry::Register<SpriteState>("SpriteState", [](TypeBuilder<SpriteState>& t) {
        t.Field("highlightedSprite", &SpriteState::highlightedSprite)
            .Field("pressedSprite", &SpriteState::pressedSprite)
            .Field("selectedSprite", &SpriteState::selectedSprite)
            .Field("disabledSprite", &SpriteState::disabledSprite);
    });
    Registry::Register<AnimationTriggers>(
        "AnimationTriggers", [](TypeBuilder<AnimationTriggers>& t) {
            t.Field("normalTrigger", &AnimationTriggers::normalTrigger)
                .Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
                .Field("pressedTrigger", &AnimationTriggers::pressedTrigger)
                .Field("selectedTrigger", &AnimationTriggers::selectedTrigger)
                .Field("disabledTrigger", &AnimationTriggers::disabledTrigger);
        });
    // Registered under the bare name, without the Dropdown it is nested in, so another nested type
    // called OptionData would need a different string.
    Registry::Register<Dropdown::OptionData>("OptionData",
                                             [](TypeBuilder<Dropdown::OptionData>& t) {
                                                 t.Field("text", &Dropdown::OptionData::text)
                                                     .Field("image", &Dropdown::OptionData::image);
                                             });

    // renderMode is an enum whose value names come from its ENG_REFLECT_ENUM table in ui_types.h,
    // so a new enumerator has to be added there too. The same goes for other enum properties such
    // as uiScaleMode, alignment and direction.
    Registry::Register<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
        t.Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
            .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
            .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
            .Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::SetSortingLayerName)
            .Property("pixelPerfect", &Canvas::pixelPerfect, &Canvas::SetPixelPerfect)
            .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
            .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit,
                      &Canvas::SetReferencePixelsPerUnit);
    });
    // The settings of the different scale modes are registered side by side; nothing here ties a
    // property to the mode that uses it.
    Registry::Register<CanvasScaler>("CanvasScaler", [](TypeBuilder<CanvasScaler>& t) {
        t.Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
            .Property("referenceResolution", &CanvasScaler::referenceResolution,
                      &CanvasScaler::SetReferenceResolution)
            .Property("screenMatchMode", &CanvasScaler::screenMatchMode,
                      &CanvasScaler::SetScreenMatchMode)
            .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
                      &CanvasScaler::SetMatchWidthOrHeight)
            .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor)
            .Property("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI,
                      &CanvasScaler::SetDefaultSpriteDPI);
    });
    Registry::Register<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        t.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
            .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
            .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts,
                      &CanvasGroup::SetBlocksRaycasts)
            .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                      &CanvasGroup::SetIgnoreParentGroups);
    });

    // Image, RawImage and Text take these three in through Base<Graphic>(), so a property added
    // here reaches them without an entry of their own.
    Registry::Register<Graphic>("Graphic", [](TypeBuilder<Graphic>& t) {
        t.Property("color", &Graphic::color, &Graphic::SetColor)
            .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
            .Property("maskable", &Graphic::maskable, &Graphic::SetMaskable);
    });
    // type and fillMethod have name tables in ui_types.h; fillOrigin has none.
    Registry::Register<Image>("Image", [](TypeBuilder<Image>& t) {
        t.Base<Graphic>()
            .Property("sprite", &Image::sprite, &Image::SetSprite)
            .Property("type", &Image::type, &Image::SetType)
            .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
            .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
            .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
            .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
            .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
            .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
            .Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier,
                      &Image::SetPixelsPerUnitMultiplier);
    });
    Registry::Register<RawImage>("RawImage", [](TypeBuilder<RawImage>& t) {
        t.Base<Graphic>()
            .Property("texture", &RawImage::texture, &RawImage::SetTexture)
            .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
    });
    // The best-fit flag and its two size limits are independent entries; no check here relates the
    // minimum to the maximum.
    Registry::Register<Text>("Text", [](TypeBuilder<Text>& t) {
        t.Base<Graphic>()
            .Property("text", &Text::text, &Text::SetText)
            .Property("font", &Text::font, &Text::SetFont)
            .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
            .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
            .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
            .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
            .Property("alignment", &Text::alignment, &Text::SetAlignment)
            .Property("alignByGeometry", &Text::alignByGeometry, &Text::SetAlignByGeometry)
            .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
            .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
            .Property("resizeTextForBestFit", &Text::resizeTextForBestFit,
                      &Text::SetResizeTextForBestFit)
            .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize)
            .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize);
    });
    // effectColor is separate from the color of a Graphic: Shadow does not name Graphic as its
    // base.
    Registry::Register<Shadow>("Shadow", [](TypeBuilder<Shadow>& t) {
        t.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
            .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
            .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
    });
    // Outline adds no members, but it still needs an entry to be found by its own name and to take
    // over Shadow's three properties.
    Registry::Register<Outline>("Outline", [](TypeBuilder<Outline>& t) { t.Base<Shadow>(); });
    Registry::Register<Mask>("Mask", [](TypeBuilder<Mask>& t) {
        t.Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
    });
    Registry::Register<RectMask2D>("RectMask2D", [](TypeBuilder<RectMask2D>& t) {
        t.Property("padding", &RectMask2D::padding, &RectMask2D::SetPadding)
            .Property("softness", &RectMask2D::softness, &RectMask2D::SetSoftness);
    });
    // SetToneLevel clamps, so a toneLevel of 1.5 is stored as 1 and -0.2 as 0. When neither
    // property is given, the class defaults stay: Grayscale at level 1.
    Registry::Register<UIShaderEffect>("UIShaderEffect", [](TypeBuilder<UIShaderEffect>& t) {
        t.Property("toneMode", &UIShaderEffect::toneMode, &UIShaderEffect::SetToneMode)
            .Property("toneLevel", &UIShaderEffect::toneLevel, &UIShaderEffect::SetToneLevel);
    });

    // Button, Toggle, Slider, Scrollbar, InputField and Dropdown build on this entry. The key
    // interactable also exists on CanvasGroup: unrelated types can use the same key.
    Registry::Register<Selectable>("Selectable", [](TypeBuilder<Selectable>& t) {
        t.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
            .Property("transition", &Selectable::transition, &Selectable::SetTransition)
            .Property("colors", &Selectable::colors, &Selectable::SetColors)
            .Property("spriteState", &Selectable::spriteState, &Selectable::SetSpriteState)
            .Property("animationTriggers", &Selectable::animationTriggers,
                      &Selectable::SetAnimationTriggers)
            .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
    });
    // onClick is an event member registered through FieldAt by its member pointer, with no getter
    // and setter pair. The events of the other controls are registered the same way.
    Registry::Register<Button>("Button", [](TypeBuilder<Button>& t) {
        t.Base<Selectable>().FieldAt("onClick", &Button::onClick);
    });
    // isOn is written through the WithoutNotify setter, as are value in Slider, Scrollbar and
    // Dropdown and text in InputField. Swapping in another setter changes what happens while a
    // widget is filled from data. graphic is Toggle's own property, apart from the targetGraphic
    // it gets from Selectable.
    Registry::Register<Toggle>("Toggle", [](TypeBuilder<Toggle>& t) {
        t.Base<Selectable>()
            .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
            .Property("group", &Toggle::group, &Toggle::SetGroup)
            .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
            .Property("toggleTransition", &Toggle::toggleTransition, &Toggle::SetToggleTransition)
            .FieldAt("onValueChanged", &Toggle::onValueChanged);
    });
    Registry::Register<ToggleGroup>("ToggleGroup", [](TypeBuilder<ToggleGroup>& t) {
        t.Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
    });
    // The range and wholeNumbers are listed ahead of value. With maxValue 10 and value 5, a reader
    // that applies properties in this order has the range in place before the 5 arrives, so keep
    // value after them.
    Registry::Register<Slider>("Slider", [](TypeBuilder<Slider>& t) {
        t.Base<Selectable>()
            .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
            .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
            .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
            .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
            .Property("direction", &Slider::direction, &Slider::SetDirection)
            .Property("fillRect", &Slider::fillRect, &Slider::SetFillRect)
            .Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect)
            .FieldAt("onValueChanged", &Slider::onValueChanged);
    });
    Registry::Register<Scrollbar>("Scrollbar", [](TypeBuilder<Scrollbar>& t) {
        t.Base<Selectable>()
            .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
            .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
            .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
            .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
            .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
            .FieldAt("onValueChanged", &Scrollbar::onValueChanged);
    });
    // characterLimit, contentType and lineType stand before text for the same reason: a reader
    // that follows this order writes the text with its limits already set.
    Registry::Register<InputField>("InputField", [](TypeBuilder<InputField>& t) {
        t.Base<Selectable>()
            .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
            .Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder)
            .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
            .Property("contentType", &InputField::contentType, &InputField::SetContentType)
            .Property("lineType", &InputField::lineType, &InputField::SetLineType)
            .Property("readOnly", &InputField::readOnly, &InputField::SetReadOnly)
            .Property("text", &InputField::text, &InputField::SetTextWithoutNotify)
            .FieldAt("onValueChanged", &InputField::onValueChanged)
            .FieldAt("onEndEdit", &InputField::onEndEdit)
            .FieldAt("onSubmit", &InputField::onSubmit);
    });
    // options is listed before value, so in this order the list is there when a value is written.
    Registry::Register<Dropdown>("Dropdown", [](TypeBuilder<Dropdown>& t) {
        t.Base<Selectable>()
            .Property("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText)
            .Property("captionImage", &Dropdown::captionImage, &Dropdown::SetCaptionImage)
            .Property("options", &Dropdown::options, &Dropdown::SetOptions)
            .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
            .Property("itemHeight", &Dropdown::itemHeight, &Dropdown::SetItemHeight)
            .FieldAt("onValueChanged", &Dropdown::onValueChanged);
    });

    // The suffixes have two parts, so a file that ends in plain .json is not claimed by these
    // loaders. Each lambda gives Asset the same shape, text in as a string_view and the parsed
    // value out; Texture goes through the free function ParseTexture, the others through a static
    // Parse.
    Asset<Sprite>({".sprite.json"}, [](std::string_view s) { return Sprite::Parse(s); });
    Asset<SpriteAtlas>({".atlas.json"}, [](std::string_view s) { return SpriteAtlas::Parse(s); });
    Asset<Font>({".font.json"}, [](std::string_view s) { return Font::Parse(s); });
    Asset<Texture>({".texture.json"}, [](std::string_view s) { return ParseTexture(s); });
    // Still runs under the once flag of RegisterTypes() below, so it must not call back into that
    // function: std::call_once would deadlock on its own flag.
    LayoutRebuilder::RegisterTypes();
}

}  // namespace

void RegisterTypes() {
    // Callers that arrive while the first is still registering wait for it, so the whole set is
    // present when the function returns. If RegisterAll() throws, the flag stays unset and the
    // exception reaches the caller; the next call starts again from the first type and repeats
    // registrations already made.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace eng::ui
