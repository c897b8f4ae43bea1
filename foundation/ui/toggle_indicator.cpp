/*
 * Gathers the items once, grows the list on demand and switches views; Initialize and
 * SetSelectedIndex call Awake themselves, so they may run before the engine does.
 */
#include "foundation/ui/toggle_indicator.h"

#include "platform/core/transform.h"

namespace Brevik::Common::View {

void ToggleIndicator::Awake() {
    if (collected_) return;
    collected_ = true;
    for (auto* found : gameObject()->GetComponentsInChildren<ToggleIndicatorItem>(false))
        items_.emplace_back(found);
}

void ToggleIndicator::Initialize(int count) {
    Awake();
    // Null entries go first, so that the count covers live items and the last loop can dereference
    // them.
    std::erase_if(items_, [](const eng::Ref<ToggleIndicatorItem>& d) { return !d; });
    while (baseTip_ && static_cast<int>(items_.size()) < count) {
        auto* copy = eng::Object::Instantiate(baseTip_->gameObject(), transform());
        items_.emplace_back(copy->GetComponent<ToggleIndicatorItem>());
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        items_[i]->gameObject()->SetActive(i < count);
}

void ToggleIndicator::SetSelectedIndex(int index) {
    Awake();
    for (int k = 0; k < static_cast<int>(items_.size()); ++k)
        if (items_[k]) items_[k]->UpdateView(k == index);
}

}  // namespace Brevik::Common::View
