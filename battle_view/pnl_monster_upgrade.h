#pragma once
// pnl_monster_upgrade: the power-up panel of the main scene: a title cell with the player's
// total upgrade level and its attack and HP bonus, then one cell per saved monster ordered by
// MonsterIndex, then uid, shown through the UI kit's recycled list view (on the panel's
// object, made when missing). Entries name saved monsters and are read again at each
// refresh; a saved monster without an owned monster (its master row gone) is left out,
// logged. A cell's upgrade button opens dlg_monster_detail; its close refreshes that cell
// and the title.
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class Image;
class ListView;
class Text;
}  // namespace eng::ui

namespace Brevik {

class MonsterSaveEntry;
class pnl_monster_upgrade;

class pnl_monster_upgrade_cell_title : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<pnl_monster_upgrade_cell_title>& t);
    static void RegisterType();
    void SetData();
    std::string Level() const;
    std::string Atk() const;
    std::string Hp() const;

  private:
    eng::Ref<eng::ui::Text> title, level, atk, hp, static_bonus;
};

class pnl_monster_upgrade_cell : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<pnl_monster_upgrade_cell>& t);
    static void RegisterType();
    void SetData(pnl_monster_upgrade* panel, std::shared_ptr<MonsterSaveEntry> entry);
    void RefreshCellView() override;
    const std::shared_ptr<MonsterSaveEntry>& entry() const { return entry_; }
    eng::ui::Button* UpgradeButton() const { return btnUpgrade.get(); }
    std::string Text(std::string_view field) const;

  private:
    void OnUpgrade();

    eng::Ref<eng::ui::Image> icon, mask;
    eng::Ref<eng::ui::Text> level, evolution, txt_upgrade, txt_grade, title, montype, txt_soul,
        atk, static_atk, def, static_def, hp, static_hp, res, static_res;
    eng::Ref<eng::ui::Button> btnUpgrade;
    std::shared_ptr<MonsterSaveEntry> entry_;
    eng::Ref<pnl_monster_upgrade> panel_;
};

class pnl_monster_upgrade : public eng::MonoBehaviour, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kCellTemplate = "UI/pnl_monster_upgrade_cell";
    static constexpr const char* kTitleTemplate = "UI/pnl_monster_upgrade_cell_title";

    static void RegisterType();

    pnl_monster_upgrade() = default;
    pnl_monster_upgrade(const pnl_monster_upgrade& other) : eng::MonoBehaviour(other) {}
    void OnDestroy() override;

    void SetData();
    void Refresh();
    void UpdateTitle();

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

    // The blank title entry (null) first, then the listed saved monsters.
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& entries() const { return entries_; }
    eng::ui::ListView* scroller() const { return scroller_.get(); }
    pnl_monster_upgrade_cell_title* titleCell() const { return titleCell_.get(); }

  private:
    void BuildEntries();

    eng::Ref<eng::ui::ListView> scroller_;
    eng::Ref<pnl_monster_upgrade_cell> cellTemplate_;
    eng::Ref<pnl_monster_upgrade_cell_title> titleTemplate_;
    eng::Ref<pnl_monster_upgrade_cell_title> titleCell_;
    float cellWidth_ = 100.0f;
    std::vector<std::shared_ptr<MonsterSaveEntry>> entries_;
};

}  // namespace Brevik
