#pragma once
// dlg_summon_order: an order of monster kinds. MAX_TEAM_NUMBER numbered order slots on the
// board and every owned monster in a recycled list below (sorted by its kind's index, stored
// order among equals); a row's tap puts its kind into the first free slot or takes it out, a
// filled slot's tap empties it, the two automatic orders fill the slots strongest first by HP
// or by attack (stored order among equals), the reset empties them after a question. A kind
// stands in the order once (kinds compare by master id). The order is not stored.
#include <memory>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"
#include "player/player_equip_item.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class ListView;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
}

namespace Brevik::Dialogs {

class dlg_summon_order;

// One order slot.
class dlg_summon_order_top_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_order_top_item>& t);
    void SetData(dlg_summon_order* dialog, int number, std::shared_ptr<MonsterSaveEntry> record,
                 const std::vector<PlayerEquipItem>& equipment);
    void SetEmpty();
    const std::shared_ptr<MonsterSaveEntry>& Data() const { return data_; }

  private:
    eng::Ref<eng::Transform> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Button> btnBox;
    eng::Ref<eng::Transform> number_root;
    eng::Ref<eng::ui::Text> number;
    eng::Ref<dlg_summon_order> dialog_;
    std::shared_ptr<MonsterSaveEntry> data_;
};

// One monster row (a recycled cell).
class dlg_summon_order_bottom_item : public eng::ui::ListViewCell {
  public:
    dlg_summon_order_bottom_item() = default;
    dlg_summon_order_bottom_item(const dlg_summon_order_bottom_item& other)
        : eng::ui::ListViewCell(other) {}
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_order_bottom_item>& t);
    void SetData(dlg_summon_order* dialog, std::shared_ptr<MonsterSaveEntry> record, bool inOrder);
    void RefreshCellView() override;
    const std::shared_ptr<MonsterSaveEntry>& Data() const { return record_; }

  private:
    void OnMainClicked();

    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> iconFrame;
    eng::Ref<eng::ui::Text> txt_grade;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> montype;
    eng::Ref<eng::ui::Text> lv;
    eng::Ref<eng::ui::Text> atk, def, hp, res;
    eng::Ref<eng::ui::Button> btn_main;
    eng::Ref<eng::Transform> selected;
    std::shared_ptr<MonsterSaveEntry> record_;
    eng::Ref<dlg_summon_order> dialog_;
    bool bound_ = false;
};

class dlg_summon_order : public Core::Dialog::DialogBase, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kDialogName = "dlg_summon_order";
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_order>& t);
    static void RegisterType();
    ~dlg_summon_order() override;

    void SetData();
    bool AddOrder(std::shared_ptr<MonsterSaveEntry> record);
    void RemoveOrder(const std::shared_ptr<MonsterSaveEntry>& record);
    bool IsExistOrder(const std::shared_ptr<MonsterSaveEntry>& record) const;
    void AutoSortByHp();
    void AutoSortByAttack();
    void OnResetClicked();
    void OnResetAnswered(bool yes);

    const std::vector<eng::Ref<dlg_summon_order_top_item>>& OrderSlots() const { return slots_; }
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& Records() const { return records_; }

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

  private:
    void OnDestroy() override;
    void MakeSlots();
    void RedrawRows();
    void ReloadRows();
    template <class Key>
    void AutoSort(Key key);

    eng::Ref<eng::ui::Button> btn_close, btn_ok, btn_reset, btn_auto_hp, btn_auto_atk, btn_info;
    eng::Ref<eng::ui::Text> title, txt_desc, txt_select, txt_board, txt_auto_hp, txt_auto_atk;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::ScrollRect> board_scroll;
    eng::Ref<eng::Transform> board_scroll_grid;

    eng::Ref<eng::ui::ListView> list_;
    std::vector<std::shared_ptr<MonsterSaveEntry>> records_;
    std::vector<eng::Ref<dlg_summon_order_top_item>> slots_;
    eng::Ref<dlg_summon_order_bottom_item> rowTemplate_;
    float rowHeight_ = 100.0f;
};

}  // namespace Brevik::Dialogs
