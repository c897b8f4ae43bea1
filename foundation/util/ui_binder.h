#pragma once
// UiBinder: fills a component's bind-marked reference fields with the components found by
// name in its hierarchy (inactive children included) or scene-wide (active objects only),
// adding the component where the object lacks it. Bound buttons get a CommonButtonAction and
// bound texts the player's language font when the marker asks for defaults. The bindable
// members of a type are listed once per type; the lookups and get-or-add run on every call,
// since the hierarchy may have changed. Binding twice adds nothing new. Frame-loop only.
#include <string_view>
#include <typeindex>

#include "foundation/sound/sound_effect_id.h"

namespace eng {
class Component;
namespace ui {
class Button;
}
}  // namespace eng

namespace Brevik::Common {
class CommonButtonAction;
}

namespace Brevik::Util {

class UiBinder {
  public:
    // Logs "can't find in <name>" for a missing object (when the marker asks) and
    // "can't find componnet <name> <type>" when the component could not be added.
    // Binds every bindable member of `component` (a registered type; others bind nothing).
    static void BindComponents(eng::Component& component);
    // "Button": makes sure of a CommonButtonAction; "Text": the language font; else nothing.
    static void ApplyDefaults(std::string_view typeName, eng::Component& component);
    static Common::CommonButtonAction* GetOrAddButtonAction(eng::ui::Button& button);
    static void DisableClickSound(eng::ui::Button& button);
    static void SetClickSound(eng::ui::Button& button, Core::SoundEffectId id);
};

}  // namespace Brevik::Util
