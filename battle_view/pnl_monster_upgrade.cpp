/*
 * Feeds a recycled list view from a vector in which row 0 stands for the title and the later rows
 * are saved monsters. SetData prepares the entries and the two cell templates, then names the
 * panel as data source and reloads; the list calls back for the row count, the row sizes and the
 * filled cells. Each monster cell holds its entry and a link to the panel, so after its detail
 * dialog closes it can redraw itself and ask the panel to redraw the title. Refresh rebuilds the
 * entries and keeps the scroll position.
 */
#include "battle_view/pnl_monster_upgrade.h"

#include <algorithm>
#include <string>

#include "battle_view/upgrade_list_parts.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dlg_monster_detail.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using T = pnl_monster_upgrade_cell_title;
using M = pnl_monster_upgrade_cell;

namespace {
// Gives every binding the same two flags, so the Reflect tables below differ only in field and
// path.
eng::reflect::BindMarker At(const char* name) {
    return Bind(name, true, false);
}
// An unbound label reads as an empty string, so callers cannot tell it from a blank one.
std::string TextOf(const eng::Ref<eng::ui::Text>& t) {
    return t ? t->text() : std::string();
}
}  // namespace

// ---- title cell ----

void T::Reflect(eng::reflect::TypeBuilder<T>& t) {
    t.Field("title", &T::title, At("title"))
        .Field("level", &T::level, At("level"))
        .Field("atk", &T::atk, At("atk"))
        .Field("hp", &T::hp, At("hp"))
        .Field("static_bonus", &T::static_bonus, At("static_bonus"));
}

void T::RegisterType() {
    eng::reflect::Registry::Register<T>("pnl_monster_upgrade_cell_title");
}

std::string T::Level() const { return TextOf(level); }
std::string T::Atk() const { return TextOf(atk); }
std::string T::Hp() const { return TextOf(hp); }

// Runs each time the list asks for row 0 and again from UpdateTitle, so it has to bear repetition.
// The labels are bound before any of them is written.
void T::SetData() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(title.get(), TextKey::MONSTER_UPGRADE_LEVEL);
    Util::UiUtil::SetText(static_bonus.get(), TextKey::UPGRADE_LEVEL_DESC);
    auto& user = GameContext::UserDataManager();
    const int total = user.GetTotalUpgradeLevel();
    // With no upgrades yet, both bonuses show a dash instead of "+0".
    if (total != 0) {
        Util::UiUtil::SetText(atk.get(), "+" + std::to_string(user.GetUpgradeAttackBonus()));
        Util::UiUtil::SetText(hp.get(), "+" + std::to_string(user.GetUpgradeHpBonus()));
    } else {
        Util::UiUtil::SetText(atk.get(), "-");
        Util::UiUtil::SetText(hp.get(), "-");
    }
    std::string text = std::to_string(total);
    // The comparison is >=, so a total beyond the cap is marked as well. With a cap of 1000, a
    // total of 999 shows "999" and 1000 shows "1000 (MAX)", the suffix in colour.
    if (total >= GameContext::MasterDatabase().GetCommonInt(
                     GameDefine::CommonValueKey::MAX_TOTAL_UPGRADE_LEVEL, 1000))
        text += " <color=#ffff00ff>(MAX)</color>";
    Util::UiUtil::SetText(level.get(), text);
}

// ---- monster cell ----

void M::Reflect(eng::reflect::TypeBuilder<M>& t) {
    t.Field("icon", &M::icon, At("icon"))
        .Field("mask", &M::mask, At("mask"))
        .Field("level", &M::level, At("level"))
        .Field("evolution", &M::evolution, At("evolution"))
        .Field("txt_upgrade", &M::txt_upgrade, At("btnUpgrade/txt_upgrade"))
        .Field("txt_grade", &M::txt_grade, At("txt_grade"))
        .Field("title", &M::title, At("title"))
        .Field("montype", &M::montype, At("montype"))
        .Field("txt_soul", &M::txt_soul, At("txt_soul"))
        .Field("atk", &M::atk, At("atk"))
        .Field("static_atk", &M::static_atk, At("static_atk"))
        .Field("def", &M::def, At("def"))
        .Field("static_def", &M::static_def, At("static_def"))
        .Field("hp", &M::hp, At("hp"))
        .Field("static_hp", &M::static_hp, At("static_hp"))
        .Field("res", &M::res, At("res"))
        .Field("static_res", &M::static_res, At("static_res"))
        .Field("btnUpgrade", &M::btnUpgrade, At("btnUpgrade"));
}

void M::RegisterType() {
    eng::reflect::Registry::Register<M>("pnl_monster_upgrade_cell");
}

// Finds a label by its field name in a small table of pointers to the refs. Names outside the
// table, among them the static captions, evolution and txt_upgrade, give an empty string, just as
// an unbound label does.
std::string M::Text(std::string_view field) const {
    const std::pair<std::string_view, const eng::Ref<eng::ui::Text>*> texts[] = {
        {"title", &title}, {"txt_grade", &txt_grade}, {"txt_soul", &txt_soul}, {"atk", &atk},
        {"def", &def},     {"hp", &hp},               {"res", &res},           {"montype", &montype},
        {"level", &level}};
    for (const auto& [name, ref] : texts)
        if (name == field) return TextOf(*ref);
    return {};
}

void M::SetData(pnl_monster_upgrade* panel, std::shared_ptr<MonsterSaveEntry> entry) {
    // Returns before anything is touched, so the cell keeps its earlier entry, texts and click
    // handler. BuildEntries already drops such entries from the list.
    if (!entry || !entry->GetOwnedMonster()) return;
    Util::UiBinder::BindComponents(*this);
    // Entry and panel are stored before the redraw, because RefreshCellView reads entry_ and takes
    // no arguments.
    entry_ = std::move(entry);
    panel_ = panel;
    RefreshCellView();
    eng::Ref<M> self(this);
    // The handler keeps a Ref, which is tested on click in case the cell has been destroyed. It
    // reads entry_ only then, so a cell reused for another monster opens the one it shows now.
    Util::UiUtil::SetOnClick(btnUpgrade.get(), [self] {
        if (self) self->OnUpgrade();
    });
}

void M::RefreshCellView() {
    // As an override this can be reached without SetData, when entry_ is still null.
    if (!entry_ || !entry_->GetOwnedMonster()) return;
    const OwnedMonster& m = *entry_->GetOwnedMonster();
    auto& texts = GameContext::LocalizeManager();
    Util::UiUtil::SetText(title.get(), texts.GetMonsterText(entry_->GetId()).name);
    Util::UiUtil::SetText(txt_upgrade.get(), TextKey::UPGRADE);
    // Holds the monster index, the same number BuildEntries sorts by.
    Util::UiUtil::SetText(txt_grade.get(), std::to_string(m.GetMonsterIndex()));
    GameUtil::SetMonsterSlot(icon.get(), *entry_, level.get(), evolution.get(), mask.get());
    Util::UiUtil::SetText(static_atk.get(), TextKey::ATK);
    Util::UiUtil::SetText(static_def.get(), TextKey::DEF);
    Util::UiUtil::SetText(static_hp.get(), TextKey::HP);
    Util::UiUtil::SetText(static_res.get(), TextKey::RES);
    Util::UiUtil::SetText(txt_soul.get(), std::to_string(m.GetCost()));
    Util::UiUtil::SetText(atk.get(), std::to_string(m.GetAttack()));
    Util::UiUtil::SetText(def.get(), std::to_string(m.GetDefense()));
    Util::UiUtil::SetText(hp.get(), std::to_string(m.GetHp()));
    Util::UiUtil::SetText(res.get(), std::to_string(m.GetResistance()));
    // The text key is put together at run time from "TYPE_" and the enum name, so renaming a
    // monster type also changes the key that is looked up.
    Util::UiUtil::SetText(montype.get(),
                          texts.GetSystemTextByName("TYPE_" + GameDefine::EnumName(m.GetMonType())));
}

void M::OnUpgrade() {
    Dialogs::dlg_monster_detail::RegisterType();
    auto& user = GameContext::UserDataManager();
    auto* dialog = GameContext::DialogManager().OpenDialogAs<Dialogs::dlg_monster_detail>(
        Dialogs::dlg_monster_detail::kDialogName,
        Core::Dialog::DialogOption::STOP_TIME_SCAIL | Core::Dialog::DialogOption::BLACK_MASK);
    dialog->SetData(entry_, user.GetUserData().GetEquipments(), user.GetTotalUpgradeLevel(), 1, 0,
                    1);
    // The dialog can outlive this cell, so the callback holds a Ref and gives up when the cell is
    // gone.
    eng::Ref<M> self(this);
    dialog->AddOnClose([self] {
        auto* cell = self.get();
        if (!cell) return;
        // The panel is read first and may be null if it was destroyed while the dialog was open;
        // the title is then left alone. Only this row and the title are redrawn: entries are
        // neither read again nor sorted here.
        pnl_monster_upgrade* panel = cell->panel_.get();
        cell->SetData(panel, cell->entry_);
        if (panel) panel->UpdateTitle();
    });
}

// ---- panel ----

void pnl_monster_upgrade::RegisterType() {
    // The cell types are registered along with the panel, since SetData looks them up and adds
    // them as components. SetData calls this on every run, so registering has to be repeatable.
    T::RegisterType();
    M::RegisterType();
    eng::reflect::Registry::Register<pnl_monster_upgrade>("pnl_monster_upgrade");
}

void pnl_monster_upgrade::OnDestroy() {
    // The panel had the templates loaded and destroys their objects itself. Both refs are empty if
    // SetData never ran.
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    if (auto* t = titleTemplate_.get()) eng::Object::Destroy(t->gameObject());
}

void pnl_monster_upgrade::BuildEntries() {
    entries_.clear();
    const auto& saved = GameContext::UserDataManager().GetUserData().GetMonsterEntries();
    for (const auto& e : saved) {
        if (!e) continue;
        if (!e->GetOwnedMonster()) {
            GameContext::Log()->warn("monster upgrade list: saved monster {} ({}) has no master "
                                     "row, left out",
                                     e->GetUid(), e->GetId());
            continue;
        }
        entries_.push_back(e);
    }
    // Orders by index and then uid. Monsters given as (index 7, uid 10), (3, 12), (3, 11) come out
    // as (3, 11), (3, 12), (7, 10). The comparator dereferences the owned monster without a check,
    // which holds because the loop above let no entry through without one.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        const int ia = a->GetOwnedMonster()->GetMonsterIndex();
        const int ib = b->GetOwnedMonster()->GetMonsterIndex();
        return ia != ib ? ia < ib : a->GetUid() < b->GetUid();
    });
    // The null title entry goes in only after the sort, whose comparator would dereference it.
    // From here on a row number is also the index into entries_, and a player without monsters
    // still gets one row.
    entries_.insert(entries_.begin(), nullptr);
}

void pnl_monster_upgrade::SetData() {
    RegisterType();
    scroller_ = UpgradeList::EnsureList(*gameObject());
    BuildEntries();
    // Templates are loaded on the first call only; later calls reuse them and just rebuild the
    // entries.
    if (!cellTemplate_) {
        eng::GameObject* cell = UpgradeList::LoadCellTemplate(kCellTemplate, *gameObject());
        auto* c = cell->GetComponent<M>();
        cellTemplate_ = c ? c : cell->AddComponent<M>();
        // The two identifiers must stay different: GetCellView casts each recycled cell to its
        // template's type without a check.
        cellTemplate_->SetCellIdentifier("cell");
        eng::GameObject* title = UpgradeList::LoadCellTemplate(kTitleTemplate, *gameObject());
        auto* t = title->GetComponent<T>();
        titleTemplate_ = t ? t : title->AddComponent<T>();
        titleTemplate_->SetCellIdentifier("title");
        // Replaces the default width of 100 and serves all monster rows.
        cellWidth_ = cell->rectTransform()->sizeDelta().x;
    }
    // Comes last, because the reload asks this panel for counts, sizes and cells, which need the
    // entries and templates to be in place.
    scroller_->SetDataSource(this);
    scroller_->ReloadData(0);
}

void pnl_monster_upgrade::Refresh() {
    BuildEntries();
    // Before SetData has run there is no list, and only the entries are rebuilt.
    if (auto* list = scroller_.get()) list->ReloadDataKeepPosition();
}

void pnl_monster_upgrade::UpdateTitle() {
    // Without a title cell there is nothing to do: GetCellView fills it when the list asks for row
    // 0.
    if (auto* t = titleCell_.get()) t->SetData();
}

int pnl_monster_upgrade::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(entries_.size());
}

float pnl_monster_upgrade::GetCellViewSize(eng::ui::ListView&, int dataIndex) {
    // The title's width is read from its template on each call, while monster rows use the width
    // stored by SetData.
    if (dataIndex == 0 && titleTemplate_)
        return titleTemplate_->gameObject()->rectTransform()->sizeDelta().x;
    return cellWidth_;
}

eng::ui::ListViewCell* pnl_monster_upgrade::GetCellView(eng::ui::ListView& list, int dataIndex,
                                                        int) {
    if (dataIndex == 0) {
        auto* cell = static_cast<T*>(list.GetCellView(titleTemplate_.get()));
        cell->gameObject()->SetName("Cell_0");
        // Remembered so that UpdateTitle can redraw the title without a reload.
        titleCell_ = cell;
        cell->SetData();
        return cell;
    }
    auto* cell = static_cast<M*>(list.GetCellView(cellTemplate_.get()));
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    // at() throws for a row beyond the entries instead of reading past the end.
    cell->SetData(this, entries_.at(static_cast<std::size_t>(dataIndex)));
    return cell;
}

}  // namespace Brevik
