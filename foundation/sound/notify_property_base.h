#pragma once
// NotifyPropertyBase: base of view models that announce their property changes through
// PropertyChanged (sender: the view model). Raising with nobody subscribed is fine.
// SetProperty assigns and raises only when the value really changes.
#include <string_view>
#include <utility>

#include "foundation/sound/property_changed_event.h"

namespace Brevik::Core {

class NotifyPropertyBase {
  public:
    virtual ~NotifyPropertyBase() = default;

    PropertyChangedEvent& PropertyChanged() { return propertyChanged_; }

  protected:
    NotifyPropertyBase() = default;
    NotifyPropertyBase(const NotifyPropertyBase&) = delete;
    NotifyPropertyBase& operator=(const NotifyPropertyBase&) = delete;

    void RaisePropertyChanged(std::string_view propertyName) const {
        propertyChanged_.Raise(this, propertyName);
    }

    // Value equality (two empty values are equal): false and nothing else when equal;
    // otherwise assigns, raises and gives true.
    template <class T, class U>
    bool SetProperty(T& field, U&& value, std::string_view propertyName) {
        if (field == value) return false;
        field = std::forward<U>(value);
        RaisePropertyChanged(propertyName);
        return true;
    }

  private:
    PropertyChangedEvent propertyChanged_;
};

}  // namespace Brevik::Core
