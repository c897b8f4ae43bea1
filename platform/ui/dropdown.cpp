/*
 * Keeps a list of options with one chosen index, mirrors the choice into a caption, and builds a
 * temporary popup to change it. A click or submit leads to Show, which creates a screen-wide
 * blocker and a scrolling list of toggles under the dropdown. A toggle reports to OnItemChosen,
 * which closes the popup and then goes through Set, the one place that raises the change event.
 * list_ doubles as the open flag, and value_ must stay a valid index whenever options_ is not
 * empty.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace eng::ui {

namespace {
// The list sorts one above the blocker, so a tap on an item reaches the item and a tap elsewhere
// reaches the blocker.
constexpr int kBlockerOrder = 29999;
constexpr int kListOrder = 30000;

GameObject* MakeUI(const std::string& name, Transform* parent) {
    return GameObject::CreateUI(name, parent);
}

void Stretch(RectTransform& rt) {
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}
}  // namespace

// list_ and blocker_ are left out, so a copy starts closed. The caption references still point at
// the source's objects until OnAfterClone maps them.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      IPointerClickHandler(other),
      ISubmitHandler(other),
      ICancelHandler(other),
      options_(other.options_),
      value_(other.value_),
      captionText_(other.captionText_),
      captionImage_(other.captionImage_),
      onValueChanged_(other.onValueChanged_),
      itemHeight_(other.itemHeight_) {}

Dropdown::~Dropdown() = default;

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // A value of 4 with three new options becomes 2. The caption follows, but onValueChanged_ is
    // not raised.
    value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

// Clamping comes before the comparison, so asking for 9 when the last of three options (2) is
// already chosen changes nothing and notifies nobody. The event is raised last because a listener
// may destroy the dropdown; no member may be touched after it.
void Dropdown::Set(int v, bool notify) {
    if (options_.empty()) return;
    v = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index is not checked here, so code that shortens options_ has to correct value_ before
    // calling this.
    const OptionData* opt = options_.empty() ? nullptr : &options_[static_cast<size_t>(value_)];
    if (Text* t = captionText_.get()) t->SetText(opt ? opt->text : std::string());
    if (Image* i = captionImage_.get()) {
        i->SetSprite(opt ? opt->image : nullptr);
        i->SetEnabled(i->sprite() != nullptr);
    }
}

// Depends on the child name "Content" given in Show and on that object holding nothing but items,
// added in option order.
std::vector<GameObject*> Dropdown::items() const {
    std::vector<GameObject*> out;
    GameObject* list = list_.get();
    Transform* content = list ? list->transform()->Find("Content") : nullptr;
    if (!content) return out;
    GameObject* go = content->gameObject();
    for (int i = 0; i < go->childCount(); ++i) out.push_back(go->GetChildObject(i));
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActive() || !IsInteractable() || options_.empty()) return;
    RectTransform* self = gameObject()->rectTransform();
    Canvas* own = nullptr;
    // Walks up from the dropdown itself and stops at the nearest object with an enabled canvas;
    // without one the list cannot open.
    for (GameObject* go = gameObject(); go && !own; go = go->parentObject())
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->enabled()) own = c;
    if (!self || !own) return;
    Canvas* root = own->rootCanvas();
    Transform* rootT = root->transform();
    // Blocker and list are children of the dropdown (sorted above everything by their own
    // override-sorting canvases), so the dialog's canvas groups and tweens apply to them.
    // They are placed in the dropdown's own space.
    Transform* selfT = gameObject()->transform();
    // Takes a point from another transform's local space through world space into the dropdown's,
    // so differing scales and offsets are accounted for.
    const auto toSelf = [&](const Transform& t, float x, float y) {
        Vector3 v = selfT->InverseTransformPoint(t.TransformPoint({x, y, 0}));
        return Vector2{v.x, v.y};
    };
    const Rect selfRect = self->rect();
    const Rect rootRect = root->rectTransform() ? root->rectTransform()->rect() : Rect{};
    const Vector2 screenMin = toSelf(*rootT, rootRect.xMin(), rootRect.yMin());
    const Vector2 screenMax = toSelf(*rootT, rootRect.xMax(), rootRect.yMax());

    // Blocker: covers the screen, catches taps outside the list and closes it.
    GameObject* blocker = MakeUI("Blocker", selfT);
    RectTransform* brt = blocker->rectTransform();
    brt->SetAnchorMin({0.5f, 0.5f});
    brt->SetAnchorMax({0.5f, 0.5f});
    brt->SetPivot({0.5f, 0.5f});
    brt->SetSizeDelta(screenMax - screenMin);
    // The anchors sit at the middle of the dropdown's rectangle, so positions are measured from
    // its centre. Screen corners at (-900, -700) and (1020, 380) give a size of 1920 x 1080 and a
    // midpoint of (60, -160), from which that centre is subtracted.
    brt->SetAnchoredPosition((screenMin + screenMax) * 0.5f - selfRect.center());
    auto* bc = blocker->AddComponent<Canvas>();
    bc->SetOverrideSorting(true);
    bc->SetSortingOrder(kBlockerOrder);
    blocker->AddComponent<Image>()->SetColor(Color::clear());
    // The listeners capture a weak reference, so one that runs after the dropdown is gone does
    // nothing.
    Ref<Dropdown> me(this);
    blocker->AddComponent<Button>()->onClick().AddListener([me] {
        if (Dropdown* d = me.get()) d->Hide();
    });

    // The list, under the dropdown, as wide as it; above it when there is no room below,
    // else clamped into the screen. Taller than the screen, it is cut to the screen and
    // its items scroll.
    GameObject* list = MakeUI("Dropdown List", selfT);
    auto* lc = list->AddComponent<Canvas>();
    lc->SetOverrideSorting(true);
    lc->SetSortingOrder(kListOrder);
    RectTransform* lrt = list->rectTransform();
    lrt->SetAnchorMin({0.5f, 0.5f});
    lrt->SetAnchorMax({0.5f, 0.5f});
    // With the pivot at the top left, the anchored position set below places that corner, and the
    // list extends downwards from top.
    lrt->SetPivot({0, 1});
    const float count = static_cast<float>(options_.size());
    const float height = itemHeight_ * count;
    const float lo = std::min(screenMin.y, screenMax.y), hi = std::max(screenMin.y, screenMax.y);
    const float shown = std::min(height, hi - lo);
    // Five items of 40 need 200. With the dropdown spanning y -20 to 20 and a lower limit of -150,
    // hanging below would reach -220. If the upper limit is 300, the list goes above with top =
    // 220; if it is 180, that does not fit, and top = min(180, -150 + 200) = 50.
    float top = selfRect.yMin();
    if (top - shown < lo) {
        if (selfRect.yMax() + shown <= hi)
            top = selfRect.yMax() + shown;
        else
            top = std::min(hi, lo + shown);
    }
    lrt->SetSizeDelta({selfRect.width, shown});
    lrt->SetAnchoredPosition(Vector2{selfRect.xMin(), top} - selfRect.center());
    list->AddComponent<RectMask2D>();
    GameObject* content = MakeUI("Content", list->transform());
    RectTransform* crt = content->rectTransform();
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, height});
    // The chosen item in view, as near the middle as the ends allow.
    const float chosenTop = itemHeight_ * static_cast<float>(value_);
    // Ten items of 40 in a 200-high list with item 5 chosen: 200 - (200 - 40) / 2 = 120, which
    // puts the item 80 to 120 below the list's top. The upper bound is never negative, since shown
    // is at most height.
    crt->SetAnchoredPosition(
        {0, std::clamp(chosenTop - (shown - itemHeight_) * 0.5f, 0.0f, height - shown)});
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->SetContent(crt);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);

    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item =
            MakeUI("Item " + std::to_string(i) + ": " + options_[i].text, content->transform());
        RectTransform* irt = item->rectTransform();
        irt->SetAnchorMin({0, 1});
        irt->SetAnchorMax({1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, itemHeight_});
        irt->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        auto* bg = item->AddComponent<Image>();
        if (options_[i].image) bg->SetSprite(options_[i].image);
        auto* toggle = item->AddComponent<Toggle>();
        toggle->SetTargetGraphic(bg);
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        GameObject* label = MakeUI("Item Label", item->transform());
        Stretch(*label->rectTransform());
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[i].text);
        // Keeps the label out of raycasts, so a tap lands on the item's background.
        text->SetRaycastTarget(false);
        int index = static_cast<int>(i);
        // The new toggle state is ignored: tapping the item already chosen still closes the list,
        // and Set then finds no change.
        toggle->onValueChanged().AddListener([me, index](bool) {
            if (Dropdown* d = me.get()) d->OnItemChosen(index);
        });
    }
    // Stored only once the popup is fully built, since IsExpanded depends on list_.
    blocker_ = blocker;
    list_ = list;
}

void Dropdown::Hide() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->get()) {
            // Deactivating first takes the popup off the screen at once, whenever the destruction
            // itself takes effect. Resetting the references makes a repeated Hide do nothing.
            go->SetActive(false);
            Object::Destroy(go);
        }
        r->reset();
    }
}

void Dropdown::OnItemChosen(int index) {
    // A toggle event arriving after the popup has closed must not change the value.
    if (!IsExpanded()) return;
    // Closed first: a listener of the value may destroy the dropdown at once.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData& e) {
    if (!IsExpanded()) return;
    Hide();
    e.Use();  // the back key closed the list and nothing else
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    // Redirects the captions and listeners copied from the source to their counterparts in the
    // clone.
    captionText_ = ctx.Map(captionText_);
    captionImage_ = ctx.Map(captionImage_);
    onValueChanged_.Remap(ctx);
}

}  // namespace eng::ui
