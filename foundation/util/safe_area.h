#pragma once
// SafeArea: at creation, fits its Panel's anchors to the screen's safe area (the part no
// notch covers); with ignoreVertical the panel keeps the full height. A later change of
// the safe area is not followed. Templates name it "SafeArea" (fields "Panel",
// "ignoreVertical").
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Util {

class SafeArea : public eng::Behaviour {
  public:
    SafeArea() = default;
    SafeArea(const SafeArea&) = default;

    eng::Ref<eng::RectTransform> Panel;
    bool ignoreVertical = false;

    void Awake() override;
    void OnAfterClone(const eng::CloneContext& ctx) override { Panel = ctx.Map(Panel); }

    // The anchors (minimum, maximum) for a safe area on a screen of the given size.
    static std::pair<eng::Vector2, eng::Vector2> Anchors(eng::Rect safeArea, eng::Vector2 screen,
                                                         bool ignoreVertical);

    static void Reflect(eng::reflect::TypeBuilder<SafeArea>& t);
    static void RegisterType();
};

}  // namespace Brevik::Util
