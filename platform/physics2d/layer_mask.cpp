/*
 * Keeps the table of layer names and turns names into layers and masks. LayerMask's lookups go
 * through Names, which picks the current Runtime's table, or a fixed one with just the built-in
 * names when there is no Runtime.
 */
#include "platform/physics2d/layer_mask.h"

#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace eng {

namespace {
bool BuiltIn(int layer) {
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

const LayerNames& Names() {
    static const LayerNames builtIn;  // immutable: only the built-in names
    if (Runtime* rt = Runtime::Current()) return rt->Service<LayerNames>();
    return builtIn;
}
}  // namespace

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

const std::string& LayerNames::Name(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : empty;
}

void LayerNames::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::invalid_argument("layer " + std::to_string(layer) + " is outside 0..31");
    if (BuiltIn(layer))
        throw std::invalid_argument("layer " + std::to_string(layer) + " (" + names_[layer] +
                                    ") is built in and cannot be renamed");
    if (name.empty()) throw std::invalid_argument("a layer name cannot be empty");
    int other = Find(name);
    // Giving a layer the name it already has passes, as Find then returns that same layer.
    if (other >= 0 && other != layer)
        throw std::invalid_argument("the layer name '" + name + "' is taken by layer " +
                                    std::to_string(other));
    names_[layer] = std::move(name);
}

int LayerNames::Find(std::string_view name) const {
    // Unnamed slots are empty strings, so an empty name would otherwise match layer 3 in a fresh
    // table.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Names().Find(name);
}

std::string LayerMask::LayerToName(int layer) {
    return Names().Name(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name becomes -1 and Bit turns that into 0; "Default" and "Water" give 1 | 16 =
    // 17.
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace eng
