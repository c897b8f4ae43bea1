/*
 * Shows one monster's stats, equipment and skills, and lets the player level it up, evolve it or
 * lock it against merging. dlg_monster_detail::SetData stores its arguments, wires the buttons and
 * builds the rows, then Refresh computes whatever depends on the level. An upgrade changes the
 * saved entry and calls Refresh again, while closing the evolution dialog runs the whole of
 * SetData with the entry found afresh. An entry without a master row goes to ShowUnknown instead,
 * and Refresh is not reached. The stat rows are status_item objects fed by Refresh, and equipment
 * rows open the item dialog.
 */
#include "dialogs/dlg_monster_detail.h"

#include <cmath>
#include <limits>
#include <string>

#include "battle/game_formula.h"
#include "battle/monster_passive_skill.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_evolution_info.h"
#include "dialogs/dlg_help.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_monster_skill_info.h"
#include "dialogs/monster_view_rows.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/codec/culture_format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

const eng::Color kPhysicalColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const eng::Color kMagicColor{1.0f, 0.2f, 1.0f, 1.0f};

// The lock is stored per monster id, so the id "12" gives the key "merge_lock_12". Reading and
// writing both go through here and must agree on the key.
std::string MergeLockKey(const std::string& monsterId) {
    return "merge_lock_" + monsterId;
}

// Accepts null, so a layout that lacks one of the widgets is simply skipped.
void Show(eng::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Either tutorial group is enough. OnUpgradeClicked then sets the price to 0 but still takes the
// normal payment path.
bool IsFreeUpgradeTutorial() {
    auto& tutorial = GameContext::Tutorial();
    return tutorial.IsTutorialMode(static_cast<int>(GameDefine::TutorialGroup::UPGRADE)) ||
           tutorial.IsTutorialMode(static_cast<int>(GameDefine::TutorialGroup::LOSE));
}

}  // namespace

// ---- status_item ----

void status_item::Reflect(eng::reflect::TypeBuilder<status_item>& t) {
    t.Field("title", &status_item::title, Bind("title"))
        .Field("current", &status_item::current, Bind("current"))
        .Field("next", &status_item::next, Bind("next"))
        .Field("equip", &status_item::equip, Bind("equip"))
        .Field("arrow", &status_item::arrow, Bind("arrow"));
}

// Shows a stat with its value after the next level and its equipment bonus, hiding the parts that
// have nothing to say. A stat of 40 that becomes 42 shows the arrow and "42"; one that stays at 40
// shows neither, even with showNext set.
void status_item::SetData(TextKey titleKey, int currentValue, int nextValue, int bonus,
                          bool showNext, bool showBonus) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(title.get(), titleKey);
    UiUtil::SetText(current.get(), std::to_string(currentValue));
    const bool withNext = showNext && nextValue != currentValue;
    Show(next.get(), withNext);
    Show(arrow.get(), withNext);
    if (withNext) UiUtil::SetText(next.get(), std::to_string(nextValue));
    // Zero and negative bonuses are hidden, so the sign in the text below depends on the stat
    // alone: a bonus of 5 reads "(+5)", but "(-5)" for SPD.
    const bool withBonus = bonus > 0 && showBonus;
    Show(equip.get(), withBonus);
    if (withBonus)
        UiUtil::SetText(equip.get(),
                        (titleKey == TextKey::SPD ? "(-" : "(+") + std::to_string(bonus) + ")");
}

// Shows a bare value without a comparison, leaving the title and the bonus text as they are.
void status_item::SetData(int value) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(current.get(), std::to_string(value));
    // The value takes the place of the arrow, which is hidden just below.
    if (current && arrow)
        current->transform()->SetLocalPosition(arrow->transform()->localPosition());
    Show(arrow.get(), false);
    Show(next.get(), false);
}

// ---- dlg_monster_apply_equip_item ----

void dlg_monster_apply_equip_item::Reflect(
    eng::reflect::TypeBuilder<dlg_monster_apply_equip_item>& t) {
    t.Field("frame", &dlg_monster_apply_equip_item::frame, Bind("frame"))
        .Field("icon", &dlg_monster_apply_equip_item::icon, Bind("icon"));
}

void dlg_monster_apply_equip_item::SetData(const PlayerEquipItem& item) {
    // The row keeps its own copy, because the click handler reads the item long after the caller's
    // reference may have ended.
    item_ = item;
    Util::UiBinder::BindComponents(*this);
    if (item.GetMaster()) GameUtil::SetEquipIcon(icon.get(), *item.GetMaster());
    eng::Ref<dlg_monster_apply_equip_item> self(this);
    UiUtil::SetOnClick(gameObject()->GetComponent<eng::ui::Button>(), [self] {
        // The Ref and the stored item are both tested at tap time, so a tap after the row is gone
        // does nothing.
        if (!self || !self->item_) return;
        dlg_item_detail::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_item_detail>(DialogOption::BLACK_MASK)
            ->SetData(*self->item_);
    });
}

// ---- dlg_monster_detail ----

void dlg_monster_detail::Reflect(eng::reflect::TypeBuilder<dlg_monster_detail>& t) {
    using D = dlg_monster_detail;
    // The Bind strings are paths below the dialog's own object, so moving a widget in the layout
    // means changing its path here. The base's fields are included through Base.
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_upgrade", &D::btn_upgrade, Bind("btn_upgrade"))
        .Field("btn_evolution", &D::btn_evolution, Bind("btn_evolution"))
        .Field("txt_evolution", &D::txt_evolution, Bind("btn_evolution/txt_evolution"))
        .Field("evolution_mark", &D::evolution_mark, Bind("evolution_mark"))
        .Field("priceLabel", &D::priceLabel, Bind("btn_upgrade/priceLabel"))
        .Field("evolution_count", &D::evolution_count, Bind("evolution_count"))
        .Field("static_evolution_count", &D::static_evolution_count, Bind("static_evolution_count"))
        .Field("txt_summon_time", &D::txt_summon_time, Bind("txt_summon_time"))
        .Field("txt_summon_cost", &D::txt_summon_cost, Bind("txt_summon_cost"))
        .Field("static_attack_type", &D::static_attack_type, Bind("static_attack_type"))
        .Field("attack_type", &D::attack_type, Bind("attack_type"))
        .Field("mon_type", &D::mon_type, Bind("mon_type"))
        .Field("max_level", &D::max_level, Bind("max_level"))
        .Field("static_max_count", &D::static_max_count, Bind("static_max_count"))
        .Field("max_count", &D::max_count, Bind("max_count"))
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_info", &D::btn_info, Bind("btn_info"))
        .Field("icon", &D::icon, Bind("mask/icon"))
        .Field("mask", &D::mask, Bind("mask"))
        .Field("level", &D::level, Bind("mask/level"))
        .Field("evolution", &D::evolution, Bind("mask/evolution"))
        .Field("sldier_lock", &D::sldier_lock, Bind("sldier_lock"))
        .Field("apply_equip_root", &D::apply_equip_root, Bind("apply_equip_root"))
        .Field("scroll_rt", &D::scroll_rt, Bind("scroll/viewport/scroll_rt"))
        .Field("skill_root", &D::skill_root, Bind("scroll/viewport/scroll_rt/skill_root"))
        .Field("atk", &D::atk, Bind("atk"))
        .Field("hp", &D::hp, Bind("hp"))
        .Field("def", &D::def, Bind("def"))
        .Field("res", &D::res, Bind("res"))
        .Field("spd", &D::spd, Bind("spd"))
        .Field("move", &D::move, Bind("move"))
        .Field("def_reduce", &D::def_reduce, Bind("def_reduce"))
        .Field("res_reduce", &D::res_reduce, Bind("res_reduce"))
        .Field("title", &D::title, Bind("title"))
        .Field("btn_upgrade_10", &D::btn_upgrade_10, Bind("btn_upgrade_10"))
        .Field("btn_inventory", &D::btn_inventory, Bind("btn_inventory"));
}

// The row types are registered along with the dialog, since its stat, equipment, skill and passive
// rows are types of their own.
void dlg_monster_detail::RegisterType() {
    eng::reflect::Registry::Register<status_item>("status_item");
    eng::reflect::Registry::Register<dlg_monster_apply_equip_item>("dlg_monster_apply_equip_item");
    eng::reflect::Registry::Register<dlg_monster_skill_info_item>("dlg_monster_skill_info_item");
    eng::reflect::Registry::Register<dlg_monster_passive_info_item>(
        "dlg_monster_passive_info_item");
    eng::reflect::Registry::Register<dlg_monster_detail>("dlg_monster_detail");
}

// Multiplies the three factors and rounds to whole coins. With a monster rate of 1, a table price
// of 5 and an evolution rate of 0.5 the product is 2.5 and the price 2; a table price of 7 gives
// 3.5 and the price 4.
std::int64_t dlg_monster_detail::ComputeUpgradePrice(float monsterRate, int tablePrice,
                                                     float evolutionRate) {
    const float product = monsterRate * static_cast<float>(tablePrice) * evolutionRate;
    // The negated test catches zero, negative and NaN products in one go, as a comparison with NaN
    // is false.
    if (!(product > 0.0f)) return 0;  // also NaN
    // Halves to the even neighbour under the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // A double cannot hold this number exactly and rounds it up to 2 to the power of 63, one more
    // than the largest int64. The comparison must therefore be >=, because casting that value
    // would overflow.
    constexpr double kMax = 9223372036854775807.0;
    if (rounded >= kMax) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(rounded);
}

// The price of the next level, taken from the table at the entry's present level. It is computed
// on each call, so the label in Refresh and the charge in OnUpgradeClicked follow the same rule.
// Without a monster it is 0.
std::int64_t dlg_monster_detail::UpgradePrice() const {
    if (!entry_ || !entry_->GetOwnedMonster()) return 0;
    return ComputeUpgradePrice(
        entry_->GetOwnedMonster()->GetPriceRate(),
        GameContext::MasterDatabase().GetMonsterUpgradePrice(entry_->GetLevel()),
        upgradePriceRate_.Get());
}

// Opens the dialog on an entry, and runs again on the same dialog after an evolution, so each step
// has to cope with being repeated. The bindings come before any widget is used, and the options
// are stored before Refresh, which passes them to the stat rows.
void dlg_monster_detail::SetData(std::shared_ptr<MonsterSaveEntry> entry,
                                 std::vector<PlayerEquipItem> equipment, int totalUpgradeLevel,
                                 int editable, int hideEvolution, int showEquipBonus) {
    entry_ = std::move(entry);
    Util::UiBinder::BindComponents(*this);
    totalUpgradeLevel_ = totalUpgradeLevel;
    equipment_ = std::move(equipment);

    // The handlers share this Ref and test it before use, since they can run after the dialog has
    // gone.
    eng::Ref<dlg_monster_detail> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetText(txt_evolution.get(), TextKey::MENU_EVOLUTION);
    UiUtil::SetText(static_evolution_count.get(), TextKey::EVOLUTION_COUNT);
    UiUtil::SetOnClick(btn_info.get(), [] {
        dlg_help::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_help>(DialogOption::BLACK_MASK)
            ->SetData(GameDefine::HelpKind::Monster, 0);
    });
    Show(btn_upgrade_10.get(), false);
    Show(btn_inventory.get(), false);

    // A null entry gives an empty id and is then caught by the master row check below, which ends
    // in ShowUnknown.
    const std::string monsterId = entry_ ? entry_->GetId() : std::string();
    UiUtil::SetText(title.get(), GameContext::LocalizeManager().GetMonsterText(monsterId).name);

    showEquipBonus_ = showEquipBonus != 0;
    editable_ = editable != 0;
    const OwnedMonster* monster = entry_ ? entry_->GetOwnedMonster().get() : nullptr;
    if (!monster || !monster->GetMaster()) {
        // A record of a newer build or a peer's snapshot: nothing of it can be computed.
        DialogsLog()->warn("monster detail: monster '{}' has no master row; shown empty",
                           monsterId);
        ShowUnknown();
        return;
    }
    const auto& master = *monster->GetMaster();
    UiUtil::SetText(max_level.get(), TextKey::MAX_LEVEL_FORMAT, monster->GetMaxLevel());

    if (editable_) {
        if (auto* b = btn_upgrade.get()) {
            // The upgrade handler plays its own sound once a level is bought, so the button's
            // click sound is turned off.
            Util::UiBinder::DisableClickSound(*b);
            UiUtil::SetOnClick(b, [self] {
                if (self) self->OnUpgradeClicked();
            });
        }
        Show(btn_upgrade.get(), true);
        // hideEvolution matters in the editable case alone; a read-only dialog hides this button
        // anyway.
        Show(btn_evolution.get(), hideEvolution == 0);
        UiUtil::SetOnClick(btn_evolution.get(), [self] {
            if (self) self->OnEvolutionClicked(self->editable_);
        });
        Show(static_max_count.get(), true);
        Show(max_count.get(), true);
        Show(sldier_lock.get(), true);
        if (auto* slider = sldier_lock.get()) {
            // A missing key reads as 0, so a monster starts out unlocked.
            const bool locked = GameContext::Prefs().GetInt(MergeLockKey(monsterId), 0) != 0;
            // The old listener goes first, or a second SetData would leave two and each change
            // would be handled twice. The saved state is then set without notifying, so that
            // opening the dialog neither plays the click nor logs a lock.
            slider->onValueChanged().RemoveAllListeners();
            slider->SetValueWithoutNotify(locked ? 1.0f : 0.0f);
            slider->onValueChanged().AddListener([self](float v) {
                if (self) self->OnMergeLockChanged(v);
            });
        }
    } else {
        // The casts give the braced list a single element type, which the loop needs because the
        // widgets are of different classes.
        for (eng::Component* c : {static_cast<eng::Component*>(static_max_count.get()),
                                  static_cast<eng::Component*>(max_count.get()),
                                  static_cast<eng::Component*>(sldier_lock.get()),
                                  static_cast<eng::Component*>(btn_upgrade.get()),
                                  static_cast<eng::Component*>(btn_evolution.get())})
            Show(c, false);
    }

    // The upgrade price rate comes from the evolution row whose count equals the monster's, so a
    // monster evolved twice uses the row with count 2. This has to happen before Refresh, which
    // works out the price label.
    const int evolutions = entry_->GetEvolutionCount();
    if (evolutions > 0)
        for (const auto& row : GameContext::MasterDatabase().GetEvolutions(master.EvolutionId))
            if (row && row->count == evolutions) {
                upgradePriceRate_.Set(row->UpgradePriceRate);
                break;
            }

    UiUtil::SetText(txt_summon_time.get(), TextKey::SUMMONING_TIME_FORMAT,
                    monster->GetSummonCooldown());
    UiUtil::SetText(txt_summon_cost.get(), TextKey::SUMMONING_COST_FORMAT, master.Cost);
    UiUtil::SetText(evolution_count.get(), std::to_string(evolutions));
    UiUtil::SetText(static_attack_type.get(), TextKey::ATTACK_TYPE);
    auto& texts = GameContext::LocalizeManager();
    if (auto* t = attack_type.get()) {
        const auto damage = monster->GetDamageType();
        // The text key is made from the enum's name, so PHYSICAL looks up "TYPE_PHYSICAL".
        // Renaming an enum value would break the lookup unless the text is renamed too.
        t->SetText(texts.GetSystemTextByName("TYPE_" + std::string(GameDefine::EnumName(damage))));
        // A damage type other than these two keeps the colour the text already has.
        if (damage == GameDefine::DamageType::PHYSICAL) t->SetColor(kPhysicalColor);
        if (damage == GameDefine::DamageType::MAGIC) t->SetColor(kMagicColor);
    }
    UiUtil::SetText(mon_type.get(),
                    texts.GetSystemTextByName(
                        "TYPE_" + std::string(GameDefine::EnumName(monster->GetMonType()))));
    // Equipment and skill rows are built here and not in Refresh, so a level-up updates the
    // numbers without building them again.
    BuildRows(*monster);
    Refresh();
}

// Leaves a dialog that can still be closed but shows nothing computed. It has to undo what an
// earlier monster may have left on the same widgets, so rows are cleared, controls hidden and
// texts blanked.
void dlg_monster_detail::ShowUnknown() {
    ClearMonsterViewRows({apply_equip_root.get(), skill_root.get(), scroll_rt.get()});
    for (eng::Component* c : {static_cast<eng::Component*>(static_max_count.get()),
                              static_cast<eng::Component*>(max_count.get()),
                              static_cast<eng::Component*>(sldier_lock.get()),
                              static_cast<eng::Component*>(btn_upgrade.get()),
                              static_cast<eng::Component*>(btn_evolution.get()),
                              static_cast<eng::Component*>(evolution_mark.get()),
                              static_cast<eng::Component*>(evolution.get())})
        Show(c, false);
    editable_ = false;
    const std::pair<status_item*, TextKey> rows[] = {
        {atk.get(), TextKey::ATK}, {hp.get(), TextKey::HP},   {def.get(), TextKey::DEF},
        {res.get(), TextKey::RES}, {spd.get(), TextKey::SPD}, {move.get(), TextKey::MOV}};
    // Equal current and next values with a zero bonus make status_item show a plain 0, without
    // arrow or bonus.
    for (const auto& [row, key] : rows)
        if (row) row->SetData(key, 0, 0, 0, false, false);
    for (auto* t : {def_reduce.get(), res_reduce.get(), priceLabel.get(), txt_summon_time.get(),
                    txt_summon_cost.get(), attack_type.get(), mon_type.get(), max_level.get()})
        UiUtil::SetText(t, "");
    UiUtil::SetText(evolution_count.get(), "0");
}

void dlg_monster_detail::BuildRows(const OwnedMonster& monster) {
    BuildMonsterViewRows(*entry_, monster, equipment_,
                         {apply_equip_root.get(), skill_root.get(), scroll_rt.get()});
}

// Recomputes what depends on the level: stats, reductions, price and button states. It runs after
// SetData and after each upgrade, and does nothing without a monster and its master row.
void dlg_monster_detail::Refresh() {
    if (!entry_) return;
    const auto& owned = entry_->GetOwnedMonster();
    if (!owned || !owned->GetMaster()) return;
    const OwnedMonster& monster = *owned;
    // Stops at the cap: level 29 of 30 compares with 30, and level 30 of 30 stays at 30, so no
    // stats are computed for a level that cannot be reached.
    const int nextLevel = std::min(entry_->GetLevel() + 1, monster.GetMaxLevel());
    auto& formula = GameContext::GameFormula();
    // Supplies the bonus column. It takes in the equipment and the attack and HP bonuses for the
    // total upgrade level, whereas the current and next columns come from the monster itself.
    stat_ = MonsterStat(monster, equipment_, GameDefine::SummonOrigin::None,
                        formula.GetUpgradeAttackBonus(totalUpgradeLevel_),
                        formula.GetUpgradeHpBonus(totalUpgradeLevel_));
    GameUtil::SetMonsterSlot(icon.get(), *entry_, level.get(), evolution.get(), mask.get());
    // A temporary monster that keeps the master row, evolution count and added level of the entry
    // and takes the next level, so the next column shows the effect of the level alone. Nothing of
    // it is saved.
    const OwnedMonster nextMonster(monster.GetDatabase(), monster.GetMaster(), nextLevel,
                                   entry_->GetEvolutionCount(), entry_->GetAddLevel());
    struct Row {
        status_item* row;
        TextKey key;
        int current, next, bonus;
    };
    const Row rows[] = {
        {atk.get(), TextKey::ATK, monster.GetAttack(), nextMonster.GetAttack(),
         stat_.GetAttackBonus()},
        {hp.get(), TextKey::HP, monster.GetHp(), nextMonster.GetHp(), stat_.GetHpBonus()},
        {def.get(), TextKey::DEF, monster.GetDefense(), nextMonster.GetDefense(),
         stat_.GetDefenseBonus()},
        {res.get(), TextKey::RES, monster.GetResistance(), nextMonster.GetResistance(),
         stat_.GetResistanceBonus()},
        {spd.get(), TextKey::SPD, monster.GetAttackSpeed(), nextMonster.GetAttackSpeed(),
         stat_.GetAttackSpeedBonus()},
        {move.get(), TextKey::MOV, monster.GetMoveSpeed(), nextMonster.GetMoveSpeed(),
         stat_.GetMoveSpeedBonus()},
    };
    // editable_ decides whether the next value may show, so a read-only dialog has no upgrade
    // preview.
    for (const auto& r : rows)
        if (r.row) r.row->SetData(r.key, r.current, r.next, r.bonus, editable_, showEquipBonus_);

    // Blanked first, because the branches below write nothing for a stat of zero and the text of
    // an earlier monster would remain.
    UiUtil::SetText(def_reduce.get(), "");
    UiUtil::SetText(res_reduce.get(), "");
    if (monster.GetDefense() > 0)
        UiUtil::SetText(
            def_reduce.get(), TextKey::DEF_REDUCE_FORMAT,
            (1.0f - GameFormula::GetDefenceFactor(monster.GetDefense() + stat_.GetDefenseBonus())) *
                100.0f);
    if (monster.GetResistance() > 0)
        UiUtil::SetText(res_reduce.get(), TextKey::RES_REDUCE_FORMAT,
                        (1.0f - GameFormula::GetDefenceFactor(monster.GetResistance() +
                                                              stat_.GetResistanceBonus())) *
                            100.0f);

    const int evolutions = entry_->GetEvolutionCount();
    if (auto* t = evolution.get()) {
        t->gameObject()->SetActive(evolutions >= 1);
        if (evolutions >= 1) {
            t->SetText("+" + std::to_string(evolutions));
            // The colour key runs one ahead of the count, so a monster evolved twice reads "+2" in
            // the colour of key 3. Without evolutions the label is hidden.
            t->SetColor(ColorText::GetMonsterColorByKey(evolutions + 1));
        }
    }

    // Below the cap the price is shown as a whole number with the culture's digit grouping. At the
    // cap the label is "-" and the button is off; OnUpgradeClicked relies on that, as it does not
    // compare levels itself.
    if (entry_->GetLevel() < monster.GetMaxLevel()) {
        if (auto* b = btn_upgrade.get()) b->SetInteractable(true);
        UiUtil::SetText(priceLabel.get(),
                        eng::codec::Format(GameContext::LocalizeManager().CurrentCulture(), "{0:N0}", UpgradePrice()));
    } else {
        if (auto* b = btn_upgrade.get()) b->SetInteractable(false);
        UiUtil::SetText(priceLabel.get(), "-");
    }
    if (evolution_mark) evolution_mark->gameObject()->SetActive(entry_->CanEvolve());
}

// Buys one level: checks the coins, pays and levels up in one save, then shows the result. Each
// early return comes before the level changes.
void dlg_monster_detail::OnUpgradeClicked() {
    if (!entry_ || !entry_->GetOwnedMonster()) return;
    std::int64_t price = UpgradePrice();
    if (IsFreeUpgradeTutorial()) price = 0;
    auto& user = GameContext::UserDataManager();
    // Having exactly the price is enough: 500 coins buy a level costing 500. Too few coins open
    // the currency notice and change nothing.
    if (user.GetCoin() < price) {
        GameUtil::ShowNotEnoughCurrency(GameDefine::PayKind::COIN, false);
        return;
    }
    std::shared_ptr<MonsterSaveEntry> stored;
    {
        // The payment and the level are one durable save.
        UserDataManager::DeferredSave scope(user);
        // The payment comes first and can still fail; returning here leaves the monster at its old
        // level.
        if (!user.TrySpend(GameDefine::PayType::COIN, price, false)) return;
        entry_->LevelUp();
        // Called after LevelUp, so that the stored record carries the new level.
        stored = user.UpdateMonster(*entry_);
    }
    GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_upgrade);
    // From here on the dialog works with the record the manager returned, and keeps its own if
    // there was none. This precedes Refresh so that the stats and the next price come from that
    // record.
    if (stored) entry_ = stored;
    Refresh();
    if (const auto& m = entry_->GetOwnedMonster()) AnalyticsLogger::LogMonsterUpgrade(*m, 1);
}

// Opens the evolution dialog on the same entry and arranges for this one to be filled again when
// that closes.
void dlg_monster_detail::OnEvolutionClicked(bool editable) {
    if (!entry_) return;
    dlg_evolution_info::RegisterType();
    auto* dialog =
        GameContext::DialogManager().GetOrAddDialog<dlg_evolution_info>(DialogOption::BLACK_MASK);
    if (!dialog) return;
    dialog->SetData(entry_);
    eng::Ref<dlg_monster_detail> self(this);
    // The id is copied, not the entry, because the closing handler searches the player data for
    // the monster's record at that moment.
    const std::string id = entry_->GetId();
    const int total = totalUpgradeLevel_;
    dialog->AddOnClose([self, id, total, editable] {
        // The detail may have closed while the evolution dialog was open.
        auto* detail = self.get();
        if (!detail) return;
        auto& data = GameContext::UserDataManager().GetUserData();
        for (const auto& e : data.GetMonsterEntries())
            if (e && e->GetId() == id) {
                // Editable and the upgrade level carry over from before; the evolution button and
                // the equipment bonus are switched on. If the id is no longer found, the dialog
                // stays as it was.
                detail->SetData(e, data.GetEquipments(), total, editable ? 1 : 0, 0, 1);
                return;
            }
    });
}

// Runs when the player moves the slider. A value above 0 counts as locked, so 0.5 locks and 0
// unlocks, and the choice is written under the key that SetData reads.
void dlg_monster_detail::OnMergeLockChanged(float value) {
    if (!entry_) return;
    const bool locked = value > 0.0f;
    // Locking is logged, unlocking is not; both play the click and are saved.
    if (locked && entry_->GetOwnedMonster())
        AnalyticsLogger::OnMergeLock(*entry_->GetOwnedMonster());
    GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_click);
    GameContext::Prefs().SetInt(MergeLockKey(entry_->GetId()), locked ? 1 : 0);
}

void dlg_monster_detail::OnDestroy() {
    // The icon drops its sprite before the base class does its own teardown.
    if (auto* i = icon.get()) i->SetSprite(nullptr);
    DialogBase::OnDestroy();
}

}  // namespace Brevik::Dialogs
