/*
 * Splits the ranking between a dialog that owns the records and cells that store none of them.
 * After SetData the list calls back through the data source methods, and each cell is filled from
 * rows_ at the moment it is requested. Changing rows_ therefore has to be followed by a reload.
 */
#pragma once
// dlg_pvp_ranking: one league week's ranking in a list view with recycled cells (the dialog
// is its data source), the player's own row marked, and the own rank and record above it.
// It reads nothing from the backend.
#include <optional>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "net/pvp_user_record.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class Image;
class ListView;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_pvp_ranking_item : public eng::ui::ListViewCell {
  public:
    static constexpr const char* kTemplate = "Dialog/UGUI/dlg_pvp_ranking_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_ranking_item>& t);
    // rank is the number displayed, counted from 1; mine selects the local player's name, icon and
    // marker frame.
    void SetData(int rank, const PvpUserRecord& row, bool mine);

  private:
    eng::Ref<eng::ui::Text> txt_rank;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> iconFrame;
    eng::Ref<eng::ui::Image> myFrame;
    eng::Ref<eng::ui::Text> username;
    eng::Ref<eng::ui::Text> static_score;
    eng::Ref<eng::ui::Text> txt_score;
    eng::Ref<eng::ui::Text> static_result;
    eng::Ref<eng::ui::Text> txt_result;
    eng::Ref<eng::ui::Button> mainbutton;
    // Set by the first SetData, so a recycled cell is not bound again.
    bool bound_ = false;
};

class dlg_pvp_ranking : public Core::Dialog::DialogBase, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kDialogName = "dlg_pvp_ranking";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_ranking>& t);
    static void RegisterType();

    // Takes both arguments by value and moves them into the dialog; mine may be empty.
    void SetData(int year, int week, std::vector<PvpUserRecord> rows,
                 std::optional<PvpUserRecord> mine);

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

    // The reference reads the dialog's own vector, whose contents the next SetData replaces.
    const std::vector<PvpUserRecord>& Rows() const { return rows_; }
    // Null until SetData has found a scrollRect.
    eng::ui::ListView* List() const { return list_.get(); }
    void OnDestroy() override;

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> static_txt_myrank;
    eng::Ref<eng::ui::Text> txt_myrank;
    eng::Ref<eng::ui::Text> static_txt_myresult;
    eng::Ref<eng::ui::Text> txt_myresult;
    eng::Ref<eng::ui::ScrollRect> scrollRect;

    // In display order: the element at index i is shown with rank i + 1.
    std::vector<PvpUserRecord> rows_;
    // Kept after the merge because its uid decides which cell is marked as the player's own.
    std::optional<PvpUserRecord> mine_;
    eng::Ref<eng::ui::ListView> list_;
    // Made by the first SetData and destroyed in OnDestroy.
    eng::Ref<dlg_pvp_ranking_item> cellTemplate_;
    float cellHeight_ = 100;
};

}  // namespace Brevik
