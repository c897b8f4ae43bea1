#pragma once
// The UI kit (headless canvas UI). Contract:
//  - Canvases (Canvas, CanvasScaler, CanvasGroup) hold graphics (Image, RawImage, Text)
//    and widgets (Button, Toggle/ToggleGroup, Slider, Scrollbar, InputField, Dropdown);
//    effects (Shadow, Outline, UIShaderEffect) and masks (Mask, RectMask2D) decorate them.
//  - The EventSystem (a Runtime service) turns Input into pointer events for the topmost
//    raycast target under each pointer (CanvasManager order: canvas order, sibling
//    order, canvas groups, masks); handler interfaces let any component take them, and
//    they bubble to the nearest handler up the parents.
//  - PointerDriver taps and drags exactly as a finger would, through the Input queue.
//  - Widget events are UIEvents: template (persistent) listeners survive
//    RemoveAllListeners; Invoke from code runs the same listeners as a tap.
//  - Text is measured by the deterministic TextGenerator stand-in.
//  - Nothing is drawn: renderers add a CanvasVisitor to the CanvasManager.
// Frame-loop only.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_manager.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_field.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_assets.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_shader_effect.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/list_view.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/vertical_layout_group.h"
