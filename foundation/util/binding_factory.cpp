/*
 * Extracts property names from handler names and reads a changed property's value from the bound
 * source by reflection.
 */
#include "foundation/util/binding_factory.h"

#include <regex>

namespace Brevik::Core {

namespace {

const std::regex& Pattern() {
    // Static, so the expression is compiled once, on first use.
    static const std::regex pattern("On([a-zA-Z]*)Changed");
    return pattern;
}

}  // namespace

void ChangedHandlerAttribute::Validate(std::string_view name) {
    if (!PropertyOf(name)) throw std::invalid_argument("invalid : " + std::string(name));
}

std::optional<std::string> ChangedHandlerAttribute::PropertyOf(std::string_view name) {
    std::match_results<std::string_view::const_iterator> match;
    // Searches anywhere in the name: OnGoldChanged and MyOnGoldChangedNow both give Gold,
    // OnChanged gives an empty name, and OnSlot1Changed gives none because of the digit.
    if (!std::regex_search(name.begin(), name.end(), match, Pattern())) return std::nullopt;
    return match[1].str();
}

namespace detail {

std::optional<eng::reflect::Value> BindingSource::Read(const void* sender,
                                                       std::string_view name) const {
    // Only the bound source's notifications are read.
    if (sender != sender_) return std::nullopt;
    const eng::reflect::FieldInfo* field = instance_.type->FindField(name);
    if (field == nullptr) return std::nullopt;
    return field->Get(instance_.self);
}

}  // namespace detail

}  // namespace Brevik::Core
