#pragma once
// The parts the upgrade panels share: a horizontal recycled list on the panel's object (a
// ScrollRect with its content, made when the template lacks them), and a cell template
// from a resource path (a bare object when the path has none), hidden.
#include <string_view>

namespace eng {
class GameObject;
}
namespace eng::ui {
class ListView;
}

namespace Brevik::UpgradeList {

eng::ui::ListView* EnsureList(eng::GameObject& host);
// An instance of the template at `path` under `parent`, inactive.
eng::GameObject* LoadCellTemplate(std::string_view path, eng::GameObject& parent);

}  // namespace Brevik::UpgradeList
