#include "platform/rx/composite_disposable.h"

#include <utility>

namespace eng::rx {

void CompositeDisposable::Add(Subscription subscription) {
    if (disposed_) {
        subscription.Dispose();
        return;
    }
    items_.push_back(std::move(subscription));
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Disposing may run code that adds to this group again: work on a detached list.
    std::vector<Subscription> items = std::move(items_);
    items_.clear();
    for (auto& item : items) item.Dispose();
}

}  // namespace eng::rx
