#pragma once
// dlg_dungeon_ranking: the weekly dungeon ranking in a list view with recycled cells (the
// dialog is its data source), with the player's own row placed into it: an own row of the
// list keeps the higher of its score and the player's current dungeon stage under the
// player's nickname; without one, the player's row goes before the first row of exactly the
// player's score, or is not shown. The list then sorts by score, highest first, equal
// scores in their order, and txt_myrank shows the own row's position after the sort ("-"
// when not shown). Peer names show as plain text. It reads nothing from the backend.
#include <string>
#include <vector>

#include "data/ranking_entry.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/math.h"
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

class dlg_dungeon_ranking_item : public eng::ui::ListViewCell {
  public:
    static constexpr const char* kTemplate = "Dialog/UGUI/dlg_dungeon_ranking_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ranking_item>& t);
    void SetData(int rank, const RankingEntry& entry, bool mine);

  private:
    eng::Ref<eng::ui::Text> username;
    eng::Ref<eng::ui::Text> txt_score;
    eng::Ref<eng::ui::Text> static_score;
    eng::Ref<eng::ui::Text> txt_rank;
    eng::Ref<eng::ui::Button> mainbutton;
    eng::Color templateColor_ = eng::Color::white();
    bool bound_ = false;
};

class dlg_dungeon_ranking : public Core::Dialog::DialogBase, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kDialogName = "dlg_dungeon_ranking";
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ranking>& t);
    static void RegisterType();

    // The list highest score first (any order is sorted).
    void SetData(std::vector<RankingEntry> list);

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;
    void OnDestroy() override;

    const std::vector<RankingEntry>& Rows() const { return rows_; }
    // The own row's position from 1 after the sort; 0 when it is not shown.
    int MyRank() const { return myRank_; }
    eng::ui::ListView* List() const { return list_.get(); }

    // Places the own entry into the rows and sorts them; the own row's position from 1, 0
    // when it is not placed. Exposed for the benchmark.
    static int PlaceAndSort(std::vector<RankingEntry>& rows, const RankingEntry& own);

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_reset_tip;
    eng::Ref<eng::ui::Text> txt_myrank;
    eng::Ref<eng::ui::Text> static_txt_myrank;
    eng::Ref<eng::ui::ScrollRect> scrollRect;

    std::vector<RankingEntry> rows_;
    RankingEntry mine_;
    int myRank_ = 0;
    eng::Ref<eng::ui::ListView> list_;
    eng::Ref<dlg_dungeon_ranking_item> cellTemplate_;
    float cellHeight_ = 100;
};

}  // namespace Brevik
