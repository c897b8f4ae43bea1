#pragma once
// Graphic: base of everything a canvas draws (Image, RawImage, Text). It carries the
// colour, whether it is a raycast target (taps stop at it), a tint that selectable
// transitions set (drawn colour = color * tint), and layout input (preferred size) for
// layout code. A graphic belongs to the nearest Canvas above it; it is drawn and hit only
// while active and enabled. Colour fits the tween kit's colour/fade shortcuts.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace eng::ui {

class Canvas;

class Graphic : public Behaviour {
  public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color c);

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Masks clip only maskable graphics.
    bool maskable() const { return maskable_; }
    void SetMaskable(bool v) { maskable_ = v; }

    // Set by selectable colour transitions; headless fades land at once.
    Color tint() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // color * tint.
    Color drawColor() const;

    // The nearest enabled Canvas above (on this object or a parent), or null.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    // Draw index within its canvas from the last draw-order build, -1 when not drawn.
    int depth() const { return depth_; }

    // Whether a screen point falls on the graphic (its rectangle; override for shapes).
    virtual bool Raycast(Vector2 screenPoint) const;

    // Sizes the rectangle to the content's natural size (sprite or texture pixels).
    virtual void SetNativeSize() {}

    // Layout input: the size the content wants (0 when it has no opinion).
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float minWidth() const { return 0; }
    virtual float minHeight() const { return 0; }

    // Bumped whenever something that changes the drawing changes (renderers, layout).
    int dirtyVersion() const { return dirtyVersion_; }
    void SetAllDirty() { ++dirtyVersion_; }

    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetAllDirty(); }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    friend class CanvasManager;
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    int depth_ = -1;
    int dirtyVersion_ = 0;
};

}  // namespace eng::ui
