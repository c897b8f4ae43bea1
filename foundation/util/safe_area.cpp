/*
 * Converts the screen's safe area from pixels to anchor fractions once, in Awake, and writes them
 * to the panel. Without a panel or a usable screen size the anchors stay as they were.
 */
#include "foundation/util/safe_area.h"

#include "platform/input/screen.h"
#include "platform/reflect/registry.h"

namespace Brevik::Util {

void SafeArea::Awake() {
    eng::RectTransform* panel = Panel.get();
    if (panel == nullptr) return;
    const eng::input::Screen& screen = eng::input::Screen::Current();
    // Anchors divides by both sizes, so zero must not get through.
    if (screen.width() <= 0 || screen.height() <= 0) return;
    const auto [min, max] = Anchors(screen.safeArea(), screen.size(), ignoreVertical);
    panel->SetAnchorMin(min);
    panel->SetAnchorMax(max);
}

std::pair<eng::Vector2, eng::Vector2> SafeArea::Anchors(eng::Rect safeArea, eng::Vector2 screen,
                                                        bool ignoreVertical) {
    // On a 1000 x 2000 screen, a safe area at (0, 100) sized 1000 x 1800 gives (0, 0.05) and (1,
    // 0.95).
    const eng::Vector2 min{safeArea.x / screen.x, ignoreVertical ? 0.0f : safeArea.y / screen.y};
    const eng::Vector2 max{(safeArea.x + safeArea.width) / screen.x,
                           ignoreVertical ? 1.0f : (safeArea.y + safeArea.height) / screen.y};
    return {min, max};
}

void SafeArea::Reflect(eng::reflect::TypeBuilder<SafeArea>& t) {
    t.Field("Panel", &SafeArea::Panel).Field("ignoreVertical", &SafeArea::ignoreVertical);
}

void SafeArea::RegisterType() {
    eng::reflect::Registry::Register<SafeArea>("SafeArea");
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::SafeArea, "SafeArea")
