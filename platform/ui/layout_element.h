#pragma once
// Layout inputs. Every object under a layout group offers sizes per axis: minimum,
// preferred and flexible (share of the space left over). They come from the enabled
// ILayoutElement components on the object (LayoutElement, layout groups) and from its
// Graphic (min/preferred from the content, no flexible, priority 0). For each property the
// highest layoutPriority that gives a value >= 0 wins; among equal priorities the largest
// value. LayoutUtility reads the result: preferred is never below min.
// An enabled ILayoutIgnorer with ignoreLayout takes the object out of its parent's layout.
#include "platform/core/behaviour.h"
#include "platform/core/rect_transform.h"

namespace eng::ui {

class LayoutKinds;

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called children first by the layout pass, horizontal before vertical.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "no opinion".
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Overrides the layout inputs of its object (defaults: -1, no opinion; priority 1).
// Every change marks the enclosing layout for rebuild.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
  public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v);
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v);
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v);
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v);
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v);
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v);
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v);
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

  private:
    void Set(float& field, float v);
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

// Reads the combined layout inputs of an object (axis 0 horizontal, 1 vertical).
struct LayoutUtility {
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    // All three along an axis in one look at the components (preferred >= min). Layout
    // code passes the Runtime's kind cache when it has it at hand (null: look it up).
    static Sizes GetSizes(const RectTransform& rect, int axis, LayoutKinds* kinds = nullptr);
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
    // Whether an enabled ILayoutIgnorer on the object asks to be left out.
    static bool IgnoresLayout(const GameObject& go, LayoutKinds* kinds = nullptr);
};

}  // namespace eng::ui
