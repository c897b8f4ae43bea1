#pragma once
// What the two boxes' probability lists share: the texts of a row's goods, the one cell
// template copy a list recycles, the cell (BoxOddsCell) and the dialog (BoxOddsDialog: both
// close buttons, the three texts and the recycled-cell list, of which it is the data source).
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

#include "data/game_context.h"
#include "data/game_define.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/cell_template.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class Image;
class ListView;
class Text;
}  // namespace eng::ui

namespace Brevik::Shop {

struct BoxRowTexts {
    std::string name;   // the name, with " x<amount>" above 1 (coins of a COIN_LEVEL)
    std::string desc;   // the description, with the limit caution for a limited row
    std::string count;  // the limit text of a limited row, else empty
};

BoxRowTexts MakeBoxRowTexts(GameDefine::ItemKind kind, int itemId, int itemNum, int limitCount);

// The box lists' cell template (a bare 800 x 100 cell without it).
template <class T>
T* MakeCellTemplate(std::string_view path, eng::GameObject& parent, float& cellSize) {
    return Core::MakeCellTemplate<T>("box list", path, parent, cellSize, "cell", {800, 100});
}

// One row of a box's odds: the goods' icon, chance, count, name and description, and the
// button that opens their detail.
class BoxOddsCell : public eng::ui::ListViewCell {
  protected:
    template <class T>
    static void ReflectFields(eng::reflect::TypeBuilder<T>& t);
    void BindOnce();
    void SetProb(double percent);
    // The icon, the chance and the texts of a row's goods; the kind the row names.
    GameDefine::ItemKind ShowGoods(const std::string& category, int itemId, int itemNum,
                                   int limitCount, double percent);

    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_prob;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Text> txt_name;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> mainbutton;
    bool bound_ = false;
};

template <class T>
void BoxOddsCell::ReflectFields(eng::reflect::TypeBuilder<T>& t) {
    using eng::reflect::Bind;
    using C = BoxOddsCell;
    t.Field("icon", &C::icon, Bind("icon"))
        .Field("txt_prob", &C::txt_prob, Bind("txt_prob"))
        .Field("txt_count", &C::txt_count, Bind("txt_count"))
        .Field("txt_name", &C::txt_name, Bind("txt_name"))
        .Field("txt_desc", &C::txt_desc, Bind("txt_desc"))
        .Field("mainbutton", &C::mainbutton, Bind("mainbutton"));
}

class BoxOddsDialog : public Core::Dialog::DialogBase, public eng::ui::IListViewDataSource {
  public:
    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;
    void OnDestroy() override;

  protected:
    struct Texts {
        GameDefine::TextKey title;
        GameDefine::TextKey desc;
        GameDefine::TextKey appear;
    };
    template <class T>
    static void ReflectFields(eng::reflect::TypeBuilder<T>& t);
    // Binds the dialog, wires both close buttons, writes the texts, makes the cell template
    // (a Cell) once and shows the rows from the start.
    template <class Cell>
    void ShowList(const Texts& texts, std::string_view cellPath) {
        BindAndLabel(texts);
        if (!cellTemplate_ && list)
            cellTemplate_ = eng::Ref<eng::ui::ListViewCell>(
                MakeCellTemplate<Cell>(cellPath, *gameObject(), cellSize_));
        Reload();
    }
    virtual int RowCount() const = 0;
    // Fills a cell of the template's type with the row (std::out_of_range for none).
    virtual void FillCell(eng::ui::ListViewCell& cell, int dataIndex) = 0;

  private:
    void BindAndLabel(const Texts& texts);
    void Reload();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> static_appear_info;
    eng::Ref<eng::ui::ListView> list;
    eng::Ref<eng::ui::ListViewCell> cellTemplate_;
    float cellSize_ = 100;
};

template <class T>
void BoxOddsDialog::ReflectFields(eng::reflect::TypeBuilder<T>& t) {
    using eng::reflect::Bind;
    using D = BoxOddsDialog;
    t.template Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("title", &D::title, Bind("title"))
        .Field("desc", &D::desc, Bind("desc"))
        .Field("static_appear_info", &D::static_appear_info, Bind("static_appear_info"))
        .Field("list", &D::list, Bind("scroll"));
}

}  // namespace Brevik::Shop
