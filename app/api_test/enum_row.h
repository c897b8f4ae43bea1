#pragma once
// The settings form's enumeration row: a drop-down filled with the enumeration's value
// names in declaration order, showing the getter's value, calling the setter with the
// value at a chosen position, and re-selecting the getter's value on each refresh.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/dropdown.h"

namespace Brevik::Util {

template <class E>
void BindEnumRow(eng::ui::Dropdown& dropdown,
                 std::span<const std::pair<std::string_view, E>> members,
                 std::function<E()> getter, std::function<void(E)> setter,
                 std::vector<std::function<void()>>& refreshActions) {
    dropdown.ClearOptions();
    std::vector<std::string> names;
    for (const auto& [name, value] : members) names.emplace_back(name);
    dropdown.AddOptions(names);
    auto indexOf = [members](E value) {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].second == value) return static_cast<int>(i);
        return 0;
    };
    dropdown.SetValueWithoutNotify(indexOf(getter()));
    eng::Ref<eng::ui::Dropdown> ref(&dropdown);
    refreshActions.push_back([ref, getter, indexOf] {
        if (ref) ref->SetValueWithoutNotify(indexOf(getter()));
    });
    dropdown.onValueChanged().AddListener([members, setter](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < members.size())
            setter(members[static_cast<std::size_t>(index)].second);
    });
}

}  // namespace Brevik::Util
