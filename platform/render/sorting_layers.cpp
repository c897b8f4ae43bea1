/*
 * Holds the ordered list of layer names, where a layer's position is its sorting value: lower
 * positions draw first. SetLayers and Add keep the names non-empty and distinct, and lookups scan
 * the list by name.
 */
#include "platform/render/sorting_layers.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::render {

SortingLayers::SortingLayers() = default;

SortingLayers& SortingLayers::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("sorting layers need a Runtime on this thread");
    return rt->Service<SortingLayers>();
}

SortingLayers* SortingLayers::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<SortingLayers>() : nullptr;
}

void SortingLayers::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), kDefault) == names.end())
        throw std::invalid_argument("the sorting layers must include \"Default\"");
    // The whole list is checked before layers_ is touched, so a throw leaves the old layers in
    // place.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) throw std::invalid_argument("a sorting layer name cannot be empty");
        for (size_t j = 0; j < i; ++j)
            if (names[j] == names[i])
                throw std::invalid_argument("the sorting layer \"" + names[i] +
                                            "\" is listed twice");
    }
    layers_ = std::move(names);
    // Names reported against the old list may be reported again under the new one.
    warned_.clear();
}

void SortingLayers::Add(std::string name) {
    if (name.empty()) throw std::invalid_argument("a sorting layer name cannot be empty");
    // Tests whether a position was found, not its value, so the layer at 0 counts as existing too.
    if (ValueOf(name))
        throw std::invalid_argument("the sorting layer \"" + name + "\" exists already");
    layers_.push_back(std::move(name));
}

std::optional<int> SortingLayers::ValueOf(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

int SortingLayers::ValueOrDefault(std::string_view name) const {
    if (auto v = ValueOf(name)) return *v;
    // insert reports true only for a new name, so each unknown name is logged once, not once per
    // lookup.
    if (warned_.insert(std::string(name)).second)
        log::Get("Render")->warn("unknown sorting layer \"{}\": drawn as \"Default\"", name);
    // With the layers Back, Default, Front, an unknown name gives 1.
    return ValueOf(kDefault).value_or(0);
}

}  // namespace eng::render
