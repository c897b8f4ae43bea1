#pragma once
// eng::Ref<T>: a weak handle to an engine object. It reads null once the object is
// destroyed, so it is the one safe way to hold an object across frames (a raw pointer
// is only good within the current call). Frame-loop only, like the objects themselves.
#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

class Object;

namespace detail {
// Shared between an object and its Refs; the object clears it when it dies.
struct ObjectLink {
    Object* object = nullptr;
};
}  // namespace detail

// Thrown when a null or destroyed Ref is dereferenced.
class MissingReferenceError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
    Ref(T* object);         // NOLINT: implicit from a live object
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)  // NOLINT
        : link_(other.link_), ptr_(other.ptr_) {}

    // The object, or nullptr once it has been destroyed.
    T* get() const { return link_ && link_->object ? ptr_ : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p)
            throw MissingReferenceError(
                "the object behind this Ref has been destroyed or was never set");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    // Asks the cache for what get() reads (a walk over many refs issues it a few ahead).
    void Prefetch() const { __builtin_prefetch(link_.get()); }
    // True when the Ref was set and its object has since been destroyed.
    bool destroyed() const { return link_ && !link_->object; }
    void reset() {
        link_.reset();
        ptr_ = nullptr;
    }

    // Checked down-cast: null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::ObjectLink> link_;
    T* ptr_ = nullptr;
};

}  // namespace eng

#include "platform/core/object.h"

namespace eng {
template <class T>
Ref<T>::Ref(T* object) {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from eng::Object");
    if (object) {
        link_ = object->link();
        ptr_ = object;
    }
}
}  // namespace eng

namespace eng {
template <class T>
void Object::Destroy(const Ref<T>& obj, float delay) {
    Destroy(static_cast<Object*>(obj.get()), delay);
}
}  // namespace eng
