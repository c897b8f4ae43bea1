#pragma once
// Dropdown: a list of options, one chosen (value, an index). Contract:
//  - SetValue clamps to the options and notifies onValueChanged when it changes;
//    SetValueWithoutNotify does not. Options changes keep value in range.
//  - captionText / captionImage show the chosen option (RefreshShownValue).
//  - A tap opens the list (Show): a blocker covering the screen and one item per option
//    (each a Toggle with a label), child objects of the dropdown on canvases of their own
//    sorted above everything else, so the list is tapped like any widget and the
//    dialog's canvas groups and tweens apply to it. It hangs below the dropdown, or above
//    it when there is no room below, else is clamped into the screen. A list taller than
//    the screen is cut to the screen's height and its items scroll (a ScrollRect on the
//    list, clipped by a RectMask2D); it opens with the chosen item in view. Tapping an item
//    closes the list, then chooses the item; tapping the blocker closes it; the back key
//    (OnCancel) closes an open list and uses the key. Hide closes it from code.
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Text;
class Image;

class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
  public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };
    using DropdownEvent = UIEvent<int>;

    Dropdown() = default;
    Dropdown(const Dropdown& other);
    ~Dropdown() override;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    Text* captionText() const { return captionText_.get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionImage(Image* i);
    void RefreshShownValue();

    DropdownEvent& onValueChanged() { return onValueChanged_; }

    bool IsExpanded() const { return list_.get() != nullptr; }
    void Show();
    void Hide();
    // The open list's item objects (empty while closed), in option order.
    std::vector<GameObject*> items() const;
    // Item height in canvas units.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void OnDisable() override;
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    void Set(int v, bool notify);
    void OnItemChosen(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    DropdownEvent onValueChanged_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    float itemHeight_ = 40;
};

}  // namespace eng::ui
