#pragma once
// Registration of the UI kit with the reflection and resources kits, and the names of its
// enums for field tables. RegisterTypes() (idempotent, process-wide, thread-safe) must run
// before templates that name UI components are instantiated; it registers:
//  - every UI component by its class name ("Canvas", "Image", "Button", ...) with its
//    serialised fields (colours, sprites, sizes, flags, references to other widgets);
//    listener lists are not fields: templates add persistent listeners in code.
//  - asset loaders: Sprite (.sprite.json), SpriteAtlas (.atlas.json), Font (.font.json),
//    Texture (.texture.json).
#include "platform/reflect/enum_names.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_shader_effect.h"

namespace eng::ui {

void RegisterTypes();

ENG_REFLECT_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
ENG_REFLECT_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)
ENG_REFLECT_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
                 MiddleRight, LowerLeft, LowerCenter, LowerRight)
ENG_REFLECT_ENUM(HorizontalWrapMode, Wrap, Overflow)
ENG_REFLECT_ENUM(VerticalWrapMode, Truncate, Overflow)
ENG_REFLECT_ENUM(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize,
                 ConstantPhysicalSize)
ENG_REFLECT_ENUM(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
ENG_REFLECT_ENUM(Image::Type, Simple, Sliced, Tiled, Filled)
ENG_REFLECT_ENUM(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
ENG_REFLECT_ENUM(Selectable::Transition, None, ColorTint, SpriteSwap, Animation)
ENG_REFLECT_ENUM(Toggle::ToggleTransition, None, Fade)
ENG_REFLECT_ENUM(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
ENG_REFLECT_ENUM(Scrollbar::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
ENG_REFLECT_ENUM(InputField::ContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber,
                 Alphanumeric, Name, EmailAddress, Password, Pin, Custom)
ENG_REFLECT_ENUM(InputField::LineType, SingleLine, MultiLineSubmit, MultiLineNewline)
ENG_REFLECT_ENUM(InputField::CharacterValidation, None, Integer, Decimal, Alphanumeric, Name,
                 EmailAddress)
ENG_REFLECT_ENUM(UIShaderEffect::ToneMode, None, Grayscale, Sepia, Negative)

}  // namespace eng::ui
