#pragma once
// View-model binding through the reflection tables. A PropertyChangedBinding calls the
// target's handler method marked ChangedHandlerAttribute{"On<Property>Changed"} with the
// new value of each changed source property; a PropertyCopyBinding copies each changed
// property into the target property marked NameAttribute{"<Property>"}. Nothing is called
// or copied at construction. A change of a property the source does not have, or one
// without a handler, is ignored. Source and target must be registered types; the source
// outlives a copy binding (it has no release). Frame-loop only.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/sound/notify_property_base.h"
#include "platform/reflect/reflect.h"

namespace Brevik::Core {

struct ChangedHandlerAttribute {
    std::string Name;
    // std::invalid_argument "invalid : <name>" unless the name holds On<letters>Changed.
    static void Validate(std::string_view name);
    // The letters of the first On<letters>Changed in the name.
    static std::optional<std::string> PropertyOf(std::string_view name);
};

struct NameAttribute {
    std::string Name;
};

namespace detail {

// The source's readable properties and its change notification.
class BindingSource {
  public:
    template <class S>
    explicit BindingSource(S& source)
        : instance_(eng::reflect::Registry::Of(source)),
          event_(&static_cast<NotifyPropertyBase&>(source).PropertyChanged()),
          sender_(static_cast<const NotifyPropertyBase*>(&source)) {
        if (!instance_) throw std::invalid_argument("the binding source is not a registered type");
    }
    // The value of the named property, none when the source has no such property.
    std::optional<eng::reflect::Value> Read(const void* sender, std::string_view name) const;
    int Subscribe(PropertyChangedEvent::Handler handler) const {
        return event_->Subscribe(std::move(handler));
    }
    void Unsubscribe(int id) const { event_->Unsubscribe(id); }

  private:
    eng::reflect::Instance instance_;
    PropertyChangedEvent* event_;
    const void* sender_;
};

}  // namespace detail

template <class T>
class PropertyChangedBinding {
  public:
    template <class S>
    PropertyChangedBinding(S& source, T& target) : source_(source), target_(&target) {
        const eng::reflect::Instance instance = eng::reflect::Registry::Of(target);
        if (!instance) throw std::invalid_argument("the binding target is not a registered type");
        self_ = instance.self;
        for (const eng::reflect::MethodInfo* method : instance.type->methods()) {
            const auto* marker = method->FindMarker<ChangedHandlerAttribute>();
            if (marker == nullptr) continue;
            if (auto property = ChangedHandlerAttribute::PropertyOf(marker->Name))
                handlers_[*property] = method;
        }
        subscription_ = source_.Subscribe(
            [this](const void* sender, std::string_view name) { OnChanged(sender, name); });
    }
    ~PropertyChangedBinding() { Dispose(); }
    PropertyChangedBinding(const PropertyChangedBinding&) = delete;
    PropertyChangedBinding& operator=(const PropertyChangedBinding&) = delete;

    void Dispose() {
        handlers_.clear();
        if (subscription_ != 0) source_.Unsubscribe(subscription_);
        subscription_ = 0;
    }

    void OnChanged(const void* sender, std::string_view name) {
        auto it = handlers_.find(name);
        if (it == handlers_.end()) return;
        std::optional<eng::reflect::Value> value = source_.Read(sender, name);
        if (!value) return;
        it->second->Invoke(self_, *value);
    }

  private:
    detail::BindingSource source_;
    T* target_;
    void* self_ = nullptr;
    std::map<std::string, const eng::reflect::MethodInfo*, std::less<>> handlers_;
    int subscription_ = 0;
};

template <class T>
class PropertyCopyBinding {
  public:
    template <class S>
    PropertyCopyBinding(S& source, T& target) : source_(source) {
        const eng::reflect::Instance instance = eng::reflect::Registry::Of(target);
        if (!instance) throw std::invalid_argument("the binding target is not a registered type");
        self_ = instance.self;
        for (const eng::reflect::FieldInfo* field : instance.type->fields()) {
            const auto* marker = field->FindMarker<NameAttribute>();
            if (marker != nullptr && !field->readOnly()) copies_[marker->Name] = field;
        }
        source_.Subscribe(
            [this](const void* sender, std::string_view name) { OnChanged(sender, name); });
    }
    PropertyCopyBinding(const PropertyCopyBinding&) = delete;
    PropertyCopyBinding& operator=(const PropertyCopyBinding&) = delete;

    void OnChanged(const void* sender, std::string_view name) {
        auto it = copies_.find(name);
        if (it == copies_.end()) return;
        std::optional<eng::reflect::Value> value = source_.Read(sender, name);
        if (!value) return;
        it->second->Set(self_, *value);
    }

  private:
    detail::BindingSource source_;
    void* self_ = nullptr;
    std::map<std::string, const eng::reflect::FieldInfo*, std::less<>> copies_;
};

class BindingFactory {
  public:
    BindingFactory() = delete;

    template <class T, class S>
    static std::unique_ptr<PropertyChangedBinding<T>> CreateChangedBinding(S& source, T& target) {
        return std::make_unique<PropertyChangedBinding<T>>(source, target);
    }
    template <class T, class S>
    static std::unique_ptr<PropertyCopyBinding<T>> CreateCopyBinding(S& source, T& target) {
        return std::make_unique<PropertyCopyBinding<T>>(source, target);
    }
};

}  // namespace Brevik::Core
