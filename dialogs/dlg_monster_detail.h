#pragma once
// dlg_monster_detail: one monster's detail and upgrade box. This form keeps what it was
// opened with (the saved monster, the equipment, the total upgrade level and the three
// options), shows the monster's name and level and closes from "btn_close"; the stat rows,
// skills and the upgrade itself come with the monster dialogs. Its close stream is
// OnCloseEvent.
#include <memory>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
class PlayerEquipItem;
}  // namespace Brevik

namespace Brevik::Dialogs {

class dlg_monster_detail : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_monster_detail";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_detail>& t);
    static void RegisterType();

    void SetData(std::shared_ptr<MonsterSaveEntry> entry, std::vector<PlayerEquipItem> equipment,
                 int totalUpgradeLevel, int editable, int hideEvolution, int showEquipBonus);
    const std::shared_ptr<MonsterSaveEntry>& Entry() const { return entry_; }
    int TotalUpgradeLevel() const { return totalUpgradeLevel_; }
    int Editable() const { return editable_; }

  private:
    eng::Ref<eng::ui::Text> txt_name;
    eng::Ref<eng::ui::Text> txt_level;
    eng::Ref<eng::ui::Button> btn_close;
    std::shared_ptr<MonsterSaveEntry> entry_;
    std::vector<PlayerEquipItem> equipment_;
    int totalUpgradeLevel_ = 0;
    int editable_ = 0, hideEvolution_ = 0, showEquipBonus_ = 0;
};

}  // namespace Brevik::Dialogs
