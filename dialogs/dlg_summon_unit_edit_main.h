#pragma once
// dlg_summon_unit_edit_main: the team editor. The team carousel at the top (the selected
// page is the current team) and below it every owned monster in a recycled list, sorted by
// its kind's index (stored order among equals); a tap on a row puts the monster into the
// current team or takes it out, a tap on a slot takes it out, a long press on a slot or a
// row's info button opens the monster's detail (the list redraws when it closes). Teams
// change in the player data at once; the close (button, OK, mask or back key) saves them.
//
// Closing with a current team of empty slots only puts the owned monster with the largest
// uid into it; with no monster owned, or no current team, nothing is added and the save and
// the close still run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/subject.h"
#include "platform/task/task.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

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
class UnitSlotList;
namespace Util {
class UnitTeamRef;
}
namespace SummonUnitEdit {
class dlg_summon_unit_edit;
class dlg_summon_unit_edit_child_item;
}  // namespace SummonUnitEdit
}  // namespace Brevik

namespace Brevik::Dialogs {

class dlg_summon_unit_edit_bottom_item;

// What every row of the monster list shares.
class SummonUnitEditRowContext {
  public:
    eng::rx::Subject<dlg_summon_unit_edit_bottom_item*> RowClicked;
    eng::rx::Subject<std::shared_ptr<MonsterSaveEntry>> InfoRequested;
    std::function<bool(std::int64_t)> IsInTeam;
};

// One row of the monster list (a recycled cell).
class dlg_summon_unit_edit_bottom_item : public eng::ui::ListViewCell {
  public:
    dlg_summon_unit_edit_bottom_item() = default;
    dlg_summon_unit_edit_bottom_item(const dlg_summon_unit_edit_bottom_item& other);

    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_bottom_item>& t);

    void SetData(SummonUnitEditRowContext* context, std::shared_ptr<MonsterSaveEntry> data);
    void RefreshCellView() override;
    const std::shared_ptr<MonsterSaveEntry>& Data() const { return data_; }

  private:
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::ui::Text> evolution;
    eng::Ref<eng::ui::Text> lv;
    eng::Ref<eng::ui::Text> montype;
    eng::Ref<eng::ui::Text> atk, atk_name, def, def_name, hp, hp_name, res, res_name;
    eng::Ref<eng::ui::Text> soul;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> btn_main;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::Transform> selected;

    std::shared_ptr<MonsterSaveEntry> data_;
    SummonUnitEditRowContext* context_ = nullptr;
    bool bound_ = false;
};

class dlg_summon_unit_edit_main : public Core::Dialog::DialogBase,
                                  public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kDialogName = "dlg_summon_unit_edit_main";
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_main>& t);
    static void RegisterType();

    dlg_summon_unit_edit_main() = default;
    ~dlg_summon_unit_edit_main() override;

    void SetData();
    int FillCount() const { return fills_; }
    void Close(bool withSound) override;

    // The list's data source.
    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

    const std::vector<std::shared_ptr<MonsterSaveEntry>>& Records() const { return records_; }
    SummonUnitEdit::dlg_summon_unit_edit* Carousel() const { return top_carousel.get(); }

  private:
    void OnTeamSelected(const Util::UnitTeamRef& page);
    void OnSlotClicked(SummonUnitEdit::dlg_summon_unit_edit_child_item* cell);
    void OnSlotHeld(SummonUnitEdit::dlg_summon_unit_edit_child_item* cell);
    void OnRowClicked(dlg_summon_unit_edit_bottom_item* row);
    void OnRowInfo(std::shared_ptr<MonsterSaveEntry> record);
    void RedrawRows();
    UnitSlotList* CurrentTeam() const;
    static eng::Task<> ShowDetail(eng::Ref<dlg_summon_unit_edit_main> self,
                                  std::shared_ptr<MonsterSaveEntry> record);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_select;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<SummonUnitEdit::dlg_summon_unit_edit> top_carousel;
    eng::Ref<dlg_summon_unit_edit_bottom_item> rowTemplate;

    eng::Ref<eng::ui::ListView> list_;
    std::vector<std::shared_ptr<MonsterSaveEntry>> records_;
    float rowHeight_ = 100.0f;
    SummonUnitEditRowContext rowContext_;
    eng::rx::CompositeDisposable subscriptions_;
    int fills_ = 0;
};

}  // namespace Brevik::Dialogs
