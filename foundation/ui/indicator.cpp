/*
 * Keeps a row of page dots. The list starts with the active and the inactive dot and grows by
 * cloning the inactive one; selecting moves the active dot among its siblings, so no dot changes
 * its look.
 */
#include "foundation/ui/indicator.h"

#include "platform/core/transform.h"

namespace Brevik::Common::View {

Indicator::Indicator(const Indicator& other)
    : IndicatorBase(other),
      activeObject_(other.activeObject_),
      inactiveObject_(other.inactiveObject_) {}

void Indicator::SetDots(eng::GameObject* activeObject, eng::GameObject* inactiveObject) {
    activeObject_ = activeObject;
    inactiveObject_ = inactiveObject;
    dots_.clear();
    Awake();
}

void Indicator::Awake() {
    if (!dots_.empty()) return;
    if (activeObject_) dots_.emplace_back(activeObject_.get());
    if (inactiveObject_) dots_.emplace_back(inactiveObject_.get());
}

void Indicator::Initialize(int count) {
    // Destroyed dots leave first, so the size below counts live dots and the last loop meets no
    // dead ref.
    std::erase_if(dots_, [](const eng::Ref<eng::GameObject>& d) { return !d; });
    eng::GameObject* source = inactiveObject_.get();
    while (source && static_cast<int>(dots_.size()) < count) {
        auto* copy = eng::Object::Instantiate(source, source->transform()->parent());
        dots_.emplace_back(copy);
    }
    // From 2 dots, a count of 5 adds 3 copies; a later count of 3 hides the last 2.
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) dots_[i]->SetActive(i < count);
}

void Indicator::SetSelectedIndex(int index) {
    if (activeObject_) activeObject_->transform()->SetSiblingIndex(index);
}

}  // namespace Brevik::Common::View
