#pragma once
// UiBindAttribute: the game's name for the reflect kit's bind marker (a field the UI binder
// fills from a child by name), with the three ways the game makes one.
#include <string>

#include "platform/reflect/marker.h"

namespace Brevik {

struct UiBindAttribute : eng::reflect::BindMarker {
    // The field's own name, searched below the component, logged when missing.
    UiBindAttribute() : BindMarker{{}, true, true, true, true} {}
    explicit UiBindAttribute(bool logMissing) : BindMarker{{}, true, true, true, logMissing} {}
    UiBindAttribute(std::string name, bool searchChildren, bool logMissing, bool applyDefaults)
        : BindMarker{std::move(name), false, searchChildren, applyDefaults, logMissing} {}

    bool UseMemberName() const { return useMemberName; }
    void SetUseMemberName(bool use) { useMemberName = use; }
    bool SearchChildren() const { return searchChildren; }
    bool ApplyDefaults() const { return applyDefaults; }
    bool LogMissing() const { return logMissing; }
};

}  // namespace Brevik
