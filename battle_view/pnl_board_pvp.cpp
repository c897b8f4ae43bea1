/*
 * Fills a PVP information board from the spawn events of both sides. SetData clears old rows,
 * writes the names, subscribes to each side's monster manager and schedules the fade-in; from then
 * on each spawn goes through AddRow, which builds a row for its monster. Rows look after
 * themselves: each polls its monster every frame and destroys its own object when the monster is
 * gone, so the board keeps no list of them. The board's own Update only refreshes the battle time.
 */
#include "battle_view/pnl_board_pvp.h"

#include <string>

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/pvp_history_entry.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/owned_monster.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;

// ---- row ----

void pnl_board_pvp_item::Reflect(eng::reflect::TypeBuilder<pnl_board_pvp_item>& t) {
    t.Field("frame", &pnl_board_pvp_item::frame, Bind("frame", true, false))
        .Field("icon", &pnl_board_pvp_item::icon, Bind("icon", true, false))
        .Field("hpbar", &pnl_board_pvp_item::hpbar, Bind("hpbar", true, false));
}

void pnl_board_pvp_item::RegisterType() {
    eng::reflect::Registry::Register<pnl_board_pvp_item>("pnl_board_pvp_item");
}

void pnl_board_pvp_item::SetData(bool playerSide, GoMonster* monster) {
    Util::UiBinder::BindComponents(*this);
    monster_ = eng::Ref<GoMonster>(monster);
    watching_ = true;
    // The icon is left as it is when the monster has no data or master record yet.
    if (monster && monster->DataPtr() && monster->Data().GetMaster())
        GameUtil::SetMonsterIcon(icon.get(), *monster->Data().GetMaster());
    // Cyan marks the player's side, orange the enemy's.
    if (auto* f = frame.get())
        f->SetColor(playerSide ? eng::Color(0, 1, 1, 1) : eng::Color(1, 0.5f, 0, 1));
    if (auto* s = hpbar.get()) s->SetValue(monster ? monster->HpRate() : 0.0f);
}

float pnl_board_pvp_item::Hp() const {
    return hpbar ? hpbar->value() : 0.0f;
}

void pnl_board_pvp_item::Update() {
    if (!watching_) return;
    GoMonster* m = monster_.get();
    // A monster that no longer exists counts as a share of 0, which also makes the row leave
    // below.
    const float share = m ? m->HpRate() : 0.0f;
    // Written before the leave check, so the bar already shows the final share when the row goes.
    if (auto* s = hpbar.get()) s->SetValue(share);
    // A monster taken off the lane without a death (kill-all, gold) leaves too.
    if (!m || share <= 0.0f || m->IsDie() || m->IsConvertedToGold() ||
        !m->gameObject()->activeInHierarchy()) {
        // Cleared first, so another Update before the object is really gone does nothing.
        watching_ = false;
        eng::Object::Destroy(gameObject());
    }
}

// ---- board ----

void pnl_board_pvp::Reflect(eng::reflect::TypeBuilder<pnl_board_pvp>& t) {
    t.Field("contents", &pnl_board_pvp::contents, Bind("contents", true, false))
        .Field("battle_time", &pnl_board_pvp::battle_time, Bind("battle_time", true, false))
        .Field("player_root", &pnl_board_pvp::player_root, Bind("player_root", true, false))
        .Field("enemy_root", &pnl_board_pvp::enemy_root, Bind("enemy_root", true, false))
        .Field("static_player", &pnl_board_pvp::static_player, Bind("static_player", true, false))
        .Field("static_enemy", &pnl_board_pvp::static_enemy, Bind("static_enemy", true, false))
        .Field("txt_enemy", &pnl_board_pvp::txt_enemy, Bind("txt_enemy", true, false));
}

void pnl_board_pvp::RegisterType() {
    // Registered along with the board, since AddRow looks up and adds this component on its rows.
    pnl_board_pvp_item::RegisterType();
    eng::reflect::Registry::Register<pnl_board_pvp>("pnl_board_pvp");
}

void pnl_board_select_mode::RegisterType() {
    eng::reflect::Registry::Register<pnl_board_select_mode>("pnl_board_select_mode");
}

eng::Transform* pnl_board_pvp::PlayerRoot() const {
    return player_root.get();
}

eng::Transform* pnl_board_pvp::EnemyRoot() const {
    return enemy_root.get();
}

std::string pnl_board_pvp::BattleTimeText() const {
    return battle_time ? battle_time->text() : std::string();
}

std::string pnl_board_pvp::TimeText(float seconds) {
    // Two decimals with the unit attached: 12.5 gives "12.50Sec".
    return eng::codec::Format("{0:N2}Sec", seconds);
}

void pnl_board_pvp::SetData(BattleSideController* player, BattleSideController* enemy) {
    gameObject()->SetActive(true);
    Util::UiBinder::BindComponents(*this);
    for (eng::Transform* root : {PlayerRoot(), EnemyRoot()}) {
        if (!root) continue;
        // Walks from the last child down, so the indexes still to visit stay valid even if a
        // destroyed child leaves the list at once.
        for (int i = root->childCount() - 1; i >= 0; --i)
            eng::Object::Destroy(root->GetChild(i)->gameObject());
    }
    auto& texts = GameContext::LocalizeManager();
    Util::UiUtil::SetText(static_player.get(), TextKey::PLAYER);
    Util::UiUtil::SetText(static_enemy.get(), texts.GetSystemText(TextKey::ENEMY) + " : ");
    if (auto* name = txt_enemy.get()) {
        // A peer's text: shown as it is, its mark-up not read.
        name->SetSupportRichText(false);
        const auto* match = GameContext::PvpRanking().GetCurrentMatchRecord();
        // Without a current match record the name is set to an empty text.
        GameUtil::SetTextWithFont(name, match ? match->GetProfile().GetNick() : std::string());
    }
    // Emptied before subscribing again, so the list holds only the subscriptions made for the
    // sides of this call.
    subscriptions_.clear();
    eng::Ref<pnl_board_pvp> self(this);
    BattleSideController* sides[2] = {player, enemy};
    for (int i = 0; i < 2; ++i) {
        MonsterManager* manager = sides[i] ? sides[i]->GetMonsterManager() : nullptr;
        // A missing side or manager is skipped; the other side still gets its rows.
        if (!manager) continue;
        const bool playerSide = i == 0;
        // The handler holds a reference to the board instead of a raw pointer, because a monster
        // may spawn after the board was destroyed.
        subscriptions_.push_back(manager->GetSpawnObservable().Subscribe([self, playerSide](GoMonster* m) {
            if (auto* board = self.get()) board->AddRow(playerSide, m);
        }));
    }
    running_ = true;
    // Drops a pending ShowLater, so after a repeated SetData the delay is counted from the latest
    // call.
    StopAllCoroutines();
    StartCoroutine(ShowLater(self));
}

void pnl_board_pvp::AddRow(bool playerSide, GoMonster* monster) {
    // Towers spawn through the same observable but get no row.
    if (!monster || monster->IsTower()) return;
    eng::Transform* root = playerSide ? PlayerRoot() : EnemyRoot();
    auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(kItemTemplate);
    eng::GameObject* row = tpl ? tpl->Instantiate(root) : nullptr;
    // If the template cannot be loaded or copied, a bare UI object stands in. It has no child
    // parts of its own, which is one reason the row code tests its frame and bar before use.
    if (!row) {
        row = eng::GameObject::CreateUI("pnl_board_pvp_item", root);
    }
    row->SetActive(true);
    auto* item = row->GetComponent<pnl_board_pvp_item>();
    // Covers the bare object and a template that does not carry the component itself.
    if (!item) item = row->AddComponent<pnl_board_pvp_item>();
    item->SetData(playerSide, monster);
}

eng::Routine pnl_board_pvp::ShowLater(eng::Ref<pnl_board_pvp> self) {
    co_await eng::WaitForSeconds(2.0f);
    if (self) self->Show();
}

void pnl_board_pvp::Show() {
    auto* own = GetComponent<eng::ui::CanvasGroup>();
    // The board's own group is added on demand, so the fade below has a target even if the layout
    // provides none.
    if (!own) own = gameObject()->AddComponent<eng::ui::CanvasGroup>();
    if (auto* c = contents.get()) {
        // The contents start from 0 on each Show, while the board's own group fades from whatever
        // alpha it has.
        c->SetAlpha(0.0f);
        eng::tween::DOFade(*c, 1.0f, 0.2f);
    }
    eng::tween::DOFade(*own, 1.0f, 0.2f);
}

void pnl_board_pvp::Update() {
    // Nothing is written until the first SetData; after that, a missing battle shows as "0.00Sec".
    if (!running_) return;
    auto* battle = BattleMain::Instance();
    if (auto* t = battle_time.get()) Util::UiUtil::SetText(t, TimeText(battle ? battle->gameTime() : 0.0f));
}

}  // namespace Brevik
