/*
 * Fills a dialog about one hero record and turns its three action buttons into confirmed
 * callbacks. SetData is the entry point: it stores the record, equipment, upgrade level and
 * callbacks, binds the widgets, wires the buttons, then hands the record's monster entry to Fill,
 * which draws it or falls back to ShowEmpty. An action button leads to a question first; the
 * answer comes back later to Answered, which runs the stored callback and closes the dialog.
 * Because answers arrive late, the handlers hold a Ref to the dialog and test it before use.
 */
#include "dialogs/dlg_monster_detail_hero.h"

#include <string>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/monster_view_rows.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::CommonValueKey;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Yellow, for the attack_type text when the damage type is PHYSICAL; kHeroMagicColor is its pink
// counterpart for MAGIC.
const eng::Color kHeroPhysicalColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const eng::Color kHeroMagicColor{1.0f, 0.2f, 1.0f, 1.0f};

// Gems the player must hold before OnReturnBoardClicked asks its question. Looked up at each call,
// so the check follows the master data of that moment.
int ReturnPrice() {
    return GameContext::MasterDatabase().GetCommonInt(CommonValueKey::HEROBOOK_RETURN_PRICE, 2);
}
// Handed to dlg_pay_yesno as a gem amount; this dialog does not compare it with the player's gems
// itself.
int DisintegratePrice() {
    return GameContext::MasterDatabase().GetCommonInt(CommonValueKey::DISINTEGRATE_PRICE, 15);
}

}  // namespace

// Ties each widget to its node path under the dialog. icon, level and evolution sit under mask,
// and skill_root sits inside scroll_rt, so moving one of those nodes means changing its path here.
void dlg_monster_detail_hero::Reflect(eng::reflect::TypeBuilder<dlg_monster_detail_hero>& t) {
    using D = dlg_monster_detail_hero;
    t.Base<Core::Dialog::DialogBase>()
        .Field("icon", &D::icon, Bind("mask/icon"))
        .Field("mask", &D::mask, Bind("mask"))
        .Field("level", &D::level, Bind("mask/level"))
        .Field("evolution", &D::evolution, Bind("mask/evolution"))
        .Field("title", &D::title, Bind("title"))
        .Field("evolution_count", &D::evolution_count, Bind("evolution_count"))
        .Field("static_evolution_count", &D::static_evolution_count, Bind("static_evolution_count"))
        .Field("static_attack_type", &D::static_attack_type, Bind("static_attack_type"))
        .Field("attack_type", &D::attack_type, Bind("attack_type"))
        .Field("mon_type", &D::mon_type, Bind("mon_type"))
        .Field("max_level", &D::max_level, Bind("max_level"))
        .Field("txt_summon_time", &D::txt_summon_time, Bind("txt_summon_time"))
        .Field("txt_summon_cost", &D::txt_summon_cost, Bind("txt_summon_cost"))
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
        .Field("btn_delete", &D::btn_delete, Bind("btn_delete"))
        .Field("txt_delete", &D::txt_delete, Bind("btn_delete/txt_delete"))
        .Field("btn_board", &D::btn_board, Bind("btn_board"))
        .Field("txt_returnboard", &D::txt_returnboard, Bind("btn_board/txt_returnboard"))
        .Field("txt_price_returnboard", &D::txt_price_returnboard,
               Bind("btn_board/txt_price_returnboard"))
        .Field("btn_inventory", &D::btn_inventory, Bind("btn_inventory"))
        .Field("txt_inventory", &D::txt_inventory, Bind("btn_inventory/txt_inventory"))
        .Field("btn_close", &D::btn_close, Bind("btn_close"));
}

// dlg_pay_yesno is registered along with this dialog because OnDisintegrateClicked opens it by
// type through the dialog manager.
void dlg_monster_detail_hero::RegisterType() {
    dlg_monster_detail::RegisterType();
    dlg_pay_yesno::RegisterType();
    eng::reflect::Registry::Register<dlg_monster_detail_hero>(kDialogName);
}

// Has to run before anything else here is of use: hero_ is an empty optional until then, and Fill
// reads it even for its warning. The arguments come by value and are moved into members, so the
// dialog has its own equipment list and callbacks while it is open. A callback may be empty; on
// yes, Answered then just closes the dialog.
void dlg_monster_detail_hero::SetData(UserDeck hero, std::vector<PlayerEquipItem> equipment,
                                      int totalUpgradeLevel, Action onDelete, Action onReturnBoard,
                                      Action onDisintegrate) {
    hero_ = std::move(hero);
    equipment_ = std::move(equipment);
    totalUpgradeLevel_ = totalUpgradeLevel;
    onDelete_ = std::move(onDelete);
    onReturnBoard_ = std::move(onReturnBoard);
    onDisintegrate_ = std::move(onDisintegrate);
    // Fills the widget refs, so it must come before the first use of btn_close and the others
    // below.
    Util::UiBinder::BindComponents(*this);

    // The click handlers capture this Ref and test it, since a handler may be called when the
    // dialog is already gone.
    eng::Ref<dlg_monster_detail_hero> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_board.get(), [self] {
        if (self) self->OnReturnBoardClicked();
    });
    // btn_inventory carries the disintegrate action, and its label is set to match further down.
    UiUtil::SetOnClick(btn_inventory.get(), [self] {
        if (self) self->OnDisintegrateClicked();
    });
    UiUtil::SetOnClick(btn_delete.get(), [self] {
        if (self) self->OnDeleteClicked();
    });
    UiUtil::SetText(txt_delete.get(), TextKey::BTN_DELETE);
    UiUtil::SetText(txt_returnboard.get(), TextKey::BTN_RETURN_BOARD);
    UiUtil::SetText(txt_price_returnboard.get(), "x" + std::to_string(DisintegratePrice()));
    UiUtil::SetText(txt_inventory.get(), TextKey::DISINTEGRATE);
    UiUtil::SetText(static_evolution_count.get(), TextKey::EVOLUTION_COUNT);
    UiUtil::SetText(static_attack_type.get(), TextKey::ATTACK_TYPE);

    // The local entry holds what GetMonsterEntry returned while Fill works through the raw
    // pointer. The buttons are wired by now, so they respond even when Fill finds nothing to show.
    const auto entry = hero_->GetMonsterEntry();
    Fill(entry.get());
}

// Draws the monster view, or leaves through ShowEmpty when the entry, its owned monster or the
// master row is missing. Everything after that check relies on all three being present. It also
// reads equipment_ and totalUpgradeLevel_, which is why SetData stores them before calling it.
void dlg_monster_detail_hero::Fill(const MonsterSaveEntry* entry) {
    const OwnedMonster* monster = entry ? entry->GetOwnedMonster().get() : nullptr;
    if (!monster || !monster->GetMaster()) {
        eng::log::Get("Dialogs")->warn("hero detail: hero {} ('{}') has no monster to show",
                                       hero_->GetUid(), hero_->GetId());
        ShowEmpty();
        return;
    }
    const auto& master = *monster->GetMaster();
    auto& texts = GameContext::LocalizeManager();
    UiUtil::SetText(title.get(), texts.GetMonsterText(entry->GetId()).name);
    UiUtil::SetText(max_level.get(), TextKey::MAX_LEVEL_FORMAT, monster->GetMaxLevel());
    UiUtil::SetText(txt_summon_time.get(), TextKey::SUMMONING_TIME_FORMAT,
                    monster->GetSummonCooldown());
    UiUtil::SetText(txt_summon_cost.get(), TextKey::SUMMONING_COST_FORMAT, master.Cost);
    const int evolutions = entry->GetEvolutionCount();
    UiUtil::SetText(evolution_count.get(), std::to_string(evolutions));
    // The text key is built from the enum name, so a damage type named PHYSICAL looks up
    // TYPE_PHYSICAL; renaming an enum value means renaming its text too. A type other than the two
    // tested keeps the colour the text already has.
    if (auto* t = attack_type.get()) {
        const auto damage = monster->GetDamageType();
        t->SetText(texts.GetSystemTextByName("TYPE_" + std::string(GameDefine::EnumName(damage))));
        if (damage == GameDefine::DamageType::PHYSICAL) t->SetColor(kHeroPhysicalColor);
        if (damage == GameDefine::DamageType::MAGIC) t->SetColor(kHeroMagicColor);
    }
    UiUtil::SetText(mon_type.get(),
                    texts.GetSystemTextByName(
                        "TYPE_" + std::string(GameDefine::EnumName(monster->GetMonType()))));

    // The level and evolution texts are passed as null, so the helper gets just the icon and the
    // mask; the lines below write both texts themselves.
    GameUtil::SetMonsterSlot(icon.get(), *entry, nullptr, nullptr, mask.get());
    UiUtil::SetText(level.get(), "LV." + std::to_string(entry->GetLevel()));
    if (auto* t = evolution.get()) {
        // The badge shows from the first evolution on. With 2 evolutions it reads +2 and takes the
        // colour for 3, since the colour is asked for one step above the count; with 0 it is
        // hidden.
        t->gameObject()->SetActive(evolutions >= 1);
        if (evolutions >= 1) {
            t->SetText("+" + std::to_string(evolutions));
            t->SetColor(ColorText::GetMonsterColor(evolutions + 1));
        }
    }

    // One level up, past the cap too, without the added level.
    const OwnedMonster next(monster->GetDatabase(), monster->GetMaster(), entry->GetLevel() + 1,
                            evolutions, 0);
    // The upgrade level enters through the attack and HP bonuses alone, while the equipment goes
    // in as a list. stat supplies the bonus column below; the current and next columns come from
    // the two OwnedMonster objects, for example levels 30 and 31.
    auto& formula = GameContext::GameFormula();
    const MonsterStat stat(*monster, equipment_, GameDefine::SummonOrigin::None,
                           formula.GetUpgradeAttackBonus(totalUpgradeLevel_),
                           formula.GetUpgradeHpBonus(totalUpgradeLevel_));
    struct Row {
        status_item* row;
        TextKey key;
        int current, next, bonus;
    };
    // The bonus stays a number of its own and is not added to the other two: attack 100, 110 one
    // level up and a bonus of 15 are passed as 100, 110 and 15. A new stat needs a line here and
    // one in ShowEmpty.
    const Row rows[] = {
        {atk.get(), TextKey::ATK, monster->GetAttack(), next.GetAttack(), stat.GetAttackBonus()},
        {hp.get(), TextKey::HP, monster->GetHp(), next.GetHp(), stat.GetHpBonus()},
        {def.get(), TextKey::DEF, monster->GetDefense(), next.GetDefense(), stat.GetDefenseBonus()},
        {res.get(), TextKey::RES, monster->GetResistance(), next.GetResistance(),
         stat.GetResistanceBonus()},
        {spd.get(), TextKey::SPD, monster->GetAttackSpeed(), next.GetAttackSpeed(),
         stat.GetAttackSpeedBonus()},
        {move.get(), TextKey::MOV, monster->GetMoveSpeed(), next.GetMoveSpeed(),
         stat.GetMoveSpeedBonus()},
    };
    for (const auto& r : rows)
        if (r.row) r.row->SetData(r.key, r.current, r.next, r.bonus, true, true);
    // Cleared first because either condition below may write nothing, and an earlier fill could
    // have left its text there.
    UiUtil::SetText(def_reduce.get(), "");
    UiUtil::SetText(res_reduce.get(), "");
    // The base defence decides whether the text appears, while the number is worked out from
    // defence plus bonus. With defence 40 and bonus 10 the factor is asked for 50, and a factor of
    // 0.75 gives 25 percent.
    if (monster->GetDefense() > 0)
        UiUtil::SetText(
            def_reduce.get(), TextKey::DEF_REDUCE_FORMAT,
            (1.0f - GameFormula::GetDefenceFactor(monster->GetDefense() + stat.GetDefenseBonus())) *
                100.0f);
    // Resistance goes through the same GetDefenceFactor, so a change to that curve moves both
    // percentages.
    if (monster->GetResistance() > 0)
        UiUtil::SetText(res_reduce.get(), TextKey::RES_REDUCE_FORMAT,
                        (1.0f - GameFormula::GetDefenceFactor(monster->GetResistance() +
                                                              stat.GetResistanceBonus())) *
                            100.0f);

    // These are the same three roots that ShowEmpty clears; keep the two calls in step.
    BuildMonsterViewRows(*entry, *monster, equipment_,
                         {apply_equip_root.get(), skill_root.get(), scroll_rt.get()});
}

// Puts placeholders into the texts and stat rows that Fill would write. The icon and mask are left
// alone, and the fixed labels and button handlers from SetData stay in place.
void dlg_monster_detail_hero::ShowEmpty() {
    ClearMonsterViewRows({apply_equip_root.get(), skill_root.get(), scroll_rt.get()});
    for (auto* t :
         {title.get(), max_level.get(), txt_summon_time.get(), txt_summon_cost.get(),
          attack_type.get(), mon_type.get(), def_reduce.get(), res_reduce.get(), level.get()})
        UiUtil::SetText(t, "");
    UiUtil::SetText(evolution_count.get(), "0");
    if (auto* t = evolution.get()) t->gameObject()->SetActive(false);
    const std::pair<status_item*, TextKey> rows[] = {
        {atk.get(), TextKey::ATK}, {hp.get(), TextKey::HP},   {def.get(), TextKey::DEF},
        {res.get(), TextKey::RES}, {spd.get(), TextKey::SPD}, {move.get(), TextKey::MOV}};
    // The stat names stay visible with zeros; the two flags that Fill passes as true are false
    // here.
    for (const auto& [row, key] : rows)
        if (row) row->SetData(key, 0, 0, 0, false, false);
}

// Common end of the three questions. A no, or an answer that arrives while the dialog is closing,
// runs nothing, so once a yes has begun the close a later answer triggers no callback.
void dlg_monster_detail_hero::Answered(bool yes, const Action& action) {
    if (!yes || IsClosing()) return;
    // The action may close or destroy this dialog.
    eng::Ref<dlg_monster_detail_hero> self(this);
    if (action) action();
    if (self && !self->IsClosing()) self->Close(true);
}

// The gem check comes before the question: at a price of 2, a player with 1 gem is sent to
// AskGemStore and one with 2 is asked. This method charges nothing and does not look at the
// balance again on yes; it leaves the rest to the opener's callback.
void dlg_monster_detail_hero::OnReturnBoardClicked() {
    if (IsClosing()) return;
    if (GameContext::UserDataManager().GetGem() < ReturnPrice()) {
        GameUtil::AskGemStore();
        return;
    }
    eng::Ref<dlg_monster_detail_hero> self(this);
    // The answer may come after this method has returned, so the lambda reaches the dialog through
    // self and picks up onReturnBoard_ only then. If the dialog is gone by that time, a yes does
    // nothing.
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_RETURN_BOARD, [self](bool yes) {
        if (auto* d = self.get()) d->Answered(yes, d->onReturnBoard_);
    });
}

// Makes no gem check of its own, unlike the return to the board: currency kind and price go to
// dlg_pay_yesno, which reports back yes or no. If the manager yields no dialog, the click ends
// without running anything.
void dlg_monster_detail_hero::OnDisintegrateClicked() {
    if (IsClosing()) return;
    auto* pay =
        GameContext::DialogManager().GetOrAddDialog<dlg_pay_yesno>(DialogOption::BLACK_MASK);
    if (!pay) return;
    eng::Ref<dlg_monster_detail_hero> self(this);
    pay->Init(GameDefine::PayKind::GEM, DisintegratePrice(), TextKey::ASK_MONSTER_DISINTEGRATE,
              [self](bool yes) {
                  if (auto* d = self.get()) d->Answered(yes, d->onDisintegrate_);
              });
}

// No price is involved here; a yes goes straight to Answered with onDelete_.
void dlg_monster_detail_hero::OnDeleteClicked() {
    if (IsClosing()) return;
    eng::Ref<dlg_monster_detail_hero> self(this);
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_SUMMON_BOOK_DELETE, [self](bool yes) {
        if (auto* d = self.get()) d->Answered(yes, d->onDelete_);
    });
}

// Takes the sprite off the icon if the widget can still be reached, then lets the base do its own
// teardown.
void dlg_monster_detail_hero::OnDestroy() {
    if (auto* i = icon.get()) i->SetSprite(nullptr);
    DialogBase::OnDestroy();
}

}  // namespace Brevik::Dialogs
