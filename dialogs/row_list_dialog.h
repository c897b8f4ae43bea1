#pragma once
// RowListDialog: what the gift box and the missions share. Both close buttons and the close
// text, the title, the "empty" line, and the recycled-cell list on "scrollRect" whose data
// source the dialog is: a hidden copy of the row template under the dialog (it goes with
// it), the cells named "Cell_<index>" and filled by the dialog.
#include <string_view>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class ListView;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class RowListDialog : public Core::Dialog::DialogBase, public eng::ui::IListViewDataSource {
  public:
    eng::ui::ListView* Scroller() const { return scroller.get(); }
    float CellHeight() const { return cellHeight; }

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

  protected:
    // The shared fields; a dialog adds its own after them.
    template <class T>
    static void ReflectFields(eng::reflect::TypeBuilder<T>& t);
    // Binds the fields, finds the list view (without one an error line on the logger names
    // the dialog), wires both close buttons and writes the close text and the title.
    void BindList(std::string_view logger, std::string_view dialogName,
                  GameDefine::TextKey titleKey);
    // The "empty" line shows (with its text) when there is no row.
    void ShowEmpty();
    // Makes the hidden row template (a Cell, identified as `identifier`) once, its height
    // the cells' height, then shows the rows from the start.
    template <class Cell>
    void ShowRows(std::string_view rowPath, const char* identifier) {
        if (!cellTemplate) {
            if (eng::GameObject* go = MakeTemplateObject(rowPath)) {
                auto* cell = go->GetComponent<Cell>();
                if (!cell) cell = go->AddComponent<Cell>();
                AdoptTemplate(cell, identifier);
            }
        }
        ReloadRows(0);
    }
    void ReloadRows(float normalizedPosition);
    virtual int RowCount() const = 0;
    // Fills a cell of the template's type with the row at a valid index.
    virtual void FillRow(eng::ui::ListViewCell& cell, int dataIndex) = 0;

  private:
    // The inactive copy of the row template under the dialog, or null.
    eng::GameObject* MakeTemplateObject(std::string_view rowPath);
    void AdoptTemplate(eng::ui::ListViewCell* cell, const char* identifier);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> empty;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::ListView> scroller;
    eng::Ref<eng::ui::ListViewCell> cellTemplate;
    float cellHeight = 100;
};

template <class T>
void RowListDialog::ReflectFields(eng::reflect::TypeBuilder<T>& t) {
    using eng::reflect::Bind;
    using D = RowListDialog;
    t.template Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("empty", &D::empty, Bind("empty"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"));
}

}  // namespace Brevik::Dialogs
