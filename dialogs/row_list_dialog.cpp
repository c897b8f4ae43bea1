#include "dialogs/row_list_dialog.h"

#include <string>

#include "dialogs/dialog_rows.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using GameDefine::TextKey;
using Util::UiUtil;

void RowListDialog::BindList(std::string_view logger, std::string_view dialogName,
                             TextKey titleKey) {
    Util::UiBinder::BindComponents(*this);
    scroller = eng::Ref<eng::ui::ListView>(
        scrollRect ? scrollRect->gameObject()->GetComponent<eng::ui::ListView>() : nullptr);
    if (!scroller)
        eng::log::Get(logger)->error("{}: no list view on scrollRect", dialogName);
    eng::Ref<RowListDialog> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetText(txt_close.get(), TextKey::CLOSE);
    UiUtil::SetText(title.get(), titleKey);
}

void RowListDialog::ShowEmpty() {
    if (!empty) return;
    const bool none = RowCount() == 0;
    empty->gameObject()->SetActive(none);
    if (none) UiUtil::SetText(empty.get(), TextKey::EMPTY);
}

eng::GameObject* RowListDialog::MakeTemplateObject(std::string_view rowPath) {
    eng::GameObject* go = MakeRow(LoadRowTemplate(rowPath), transform());
    if (go) go->SetActive(false);
    return go;
}

void RowListDialog::AdoptTemplate(eng::ui::ListViewCell* cell, const char* identifier) {
    cell->SetCellIdentifier(identifier);
    cellTemplate = eng::Ref<eng::ui::ListViewCell>(cell);
    if (auto* rt = cell->rectTransform()) cellHeight = rt->rect().height;
}

void RowListDialog::ReloadRows(float normalizedPosition) {
    if (scroller) {
        scroller->SetDataSource(this);
        scroller->ReloadData(normalizedPosition);
    }
}

int RowListDialog::GetNumberOfCells(eng::ui::ListView& /*list*/) {
    return RowCount();
}

float RowListDialog::GetCellViewSize(eng::ui::ListView& /*list*/, int /*dataIndex*/) {
    return cellHeight;
}

eng::ui::ListViewCell* RowListDialog::GetCellView(eng::ui::ListView& list, int dataIndex,
                                                  int /*cellIndex*/) {
    eng::ui::ListViewCell* cell = list.GetCellView(cellTemplate.get());
    if (!cell || dataIndex < 0 || dataIndex >= RowCount()) return cell;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    eng::Ref<eng::ui::ListViewCell> alive(cell);
    FillRow(*cell, dataIndex);
    return alive.get();
}

}  // namespace Brevik::Dialogs
