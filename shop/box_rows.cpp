/*
 * Turns one row of box goods into texts, fills an odds cell with them, and drives the dialog that
 * lists such cells. The dialog is the list's data source: on a reload the list asks for the row
 * count and cell size, then for cells, which the derived dialog fills through FillCell. Cells are
 * recycled, so filling one must overwrite whatever an earlier row left in it.
 */
#include "shop/box_rows.h"

#include "battle/game_formula.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text.h"

namespace Brevik::Shop {

BoxRowTexts MakeBoxRowTexts(GameDefine::ItemKind kind, int itemId, int itemNum, int limitCount) {
    using GameDefine::TextKey;
    auto& localize = GameContext::LocalizeManager();
    BoxRowTexts out;
    const auto text = localize.GetItemTextByKind(kind, itemId);
    const std::string name = text ? text->name : std::string();
    out.desc = text ? text->desc : std::string();
    // An amount of 1 or less shows the bare name, even for COIN_LEVEL. Above that, an item called
    // Ruby with amount 3 reads "Ruby x3", while COIN_LEVEL shows the stage gold worked out from
    // the amount, grouped by thousands.
    if (itemNum <= 1) {
        out.name = name;
    } else if (kind == GameDefine::ItemKind::COIN_LEVEL) {
        const auto gold =
            GameContext::GameFormula().GetStageGold(static_cast<float>(itemNum), true);
        out.name = eng::codec::Format("{0} x{1:N0}", name, gold);
    } else {
        out.name = name + " x" + std::to_string(itemNum);
    }
    // A limit of 0 or less means an unlimited row, whose count stays empty. The caution is
    // appended, so desc must already be set.
    if (limitCount > 0) {
        out.count = localize.FormatSystemText(TextKey::RANDOM_BOX_COUNT_LIMIT_FORMAT, limitCount);
        out.desc +=
            "\n" + localize.FormatSystemText(TextKey::RANDOM_BOX_COUNT_LIMIT_CAUTION, limitCount);
    }
    return out;
}

// --- the cell --------------------------------------------------------------------------

void BoxOddsCell::BindOnce() {
    // ShowGoods calls this on every fill, and the flag keeps a recycled cell from being bound
    // again.
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
}

void BoxOddsCell::SetProb(double percent) {
    Util::UiUtil::SetText(txt_prob.get(), GameDefine::TextKey::RANDOM_BOX_PROB_FORMAT,
                          static_cast<float>(percent));
}

GameDefine::ItemKind BoxOddsCell::ShowGoods(const std::string& category, int itemId, int itemNum,
                                            int limitCount, double percent) {
    using GameDefine::ItemKind;
    BindOnce();
    // A category that names no kind becomes NONE, so the row is still drawn.
    const ItemKind kind = GameDefine::TryParseEnum<ItemKind>(category).value_or(ItemKind::NONE);
    GameUtil::SetItemIcon(icon.get(), kind, itemId);
    SetProb(percent);
    const BoxRowTexts texts = MakeBoxRowTexts(kind, itemId, itemNum, limitCount);
    // Written even when empty, or a recycled cell would keep the limit text of its previous row.
    Util::UiUtil::SetText(txt_count.get(), texts.count);
    Util::UiUtil::SetText(txt_name.get(), texts.name);
    Util::UiUtil::SetText(txt_desc.get(), texts.desc);
    return kind;
}

// --- the dialog ------------------------------------------------------------------------

void BoxOddsDialog::BindAndLabel(const Texts& texts) {
    Util::UiBinder::BindComponents(*this);
    // The handlers hold a checked reference rather than a bare this, so a click arriving after the
    // dialog is destroyed does nothing.
    eng::Ref<BoxOddsDialog> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    Util::UiUtil::SetOnClick(btn_close.get(), close);
    Util::UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    Util::UiUtil::SetText(title.get(), texts.title);
    Util::UiUtil::SetText(desc.get(), texts.desc);
    Util::UiUtil::SetText(static_appear_info.get(), texts.appear);
}

void BoxOddsDialog::Reload() {
    if (auto* l = list.get()) {
        // The source is set first because the reload takes its rows from it.
        l->SetDataSource(this);
        l->ReloadData(0);
    }
}

int BoxOddsDialog::GetNumberOfCells(eng::ui::ListView&) {
    return RowCount();
}

float BoxOddsDialog::GetCellViewSize(eng::ui::ListView&, int) {
    return cellSize_;
}

eng::ui::ListViewCell* BoxOddsDialog::GetCellView(eng::ui::ListView& l, int dataIndex, int) {
    auto* cell = l.GetCellView(cellTemplate_.get());
    if (!cell) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    FillCell(*cell, dataIndex);
    return cell;
}

void BoxOddsDialog::OnDestroy() {
    // The template is a copy made for this dialog by ShowList, so the dialog destroys it along
    // with itself.
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    Core::Dialog::DialogBase::OnDestroy();
}

}  // namespace Brevik::Shop
