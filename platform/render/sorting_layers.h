#pragma once
// SortingLayers: the run's ordered list of sorting layer names (a Runtime service); a
// renderer's layer value is its name's position, and lower values draw first. The list
// starts as just "Default"; a game sets its own at boot. A renderer naming a layer that
// is not in the list sorts as "Default" (logged once per name).
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Runtime;
}

namespace eng::render {

class SortingLayers {
  public:
    static constexpr const char* kDefault = "Default";

    SortingLayers();

    // Made on first use; throws std::logic_error without a Runtime.
    static SortingLayers& Current();
    static SortingLayers* Find();

    const std::vector<std::string>& layers() const { return layers_; }
    // Replaces the list. Throws std::invalid_argument (and keeps the old list) when it
    // lacks "Default", has an empty or repeated name.
    void SetLayers(std::vector<std::string> names);
    // Appends a layer (drawn above all others); throws std::invalid_argument for an empty
    // or existing name.
    void Add(std::string name);

    std::optional<int> ValueOf(std::string_view name) const;
    // ValueOf, or Default's value for an unknown name.
    int ValueOrDefault(std::string_view name) const;

  private:
    std::vector<std::string> layers_{kDefault};
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng::render
