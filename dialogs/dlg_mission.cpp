/*
 * Copies the player's missions into a list, fills recycled rows from it and pays out the rewards
 * of a tapped row. dlg_mission::SetData builds itemList from the player data, and FillRow hands a
 * row one mission together with the dialog itself. A tap goes to dlg_mission_item::Claim, which
 * branches on the IsRepeat flag of the master row. A repeat claim then refills its own row in
 * place, while a one-time claim calls back to RemoveMe, which builds the list again.
 */
#include "dialogs/dlg_mission.h"

#include <string>
#include <utility>

#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_reward.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

auto MissionLog() {
    return eng::log::Get("Mission");
}

// Both claims call this after their save scope has ended. The rewards are granted by then, so the
// popup just displays them and a null popup costs the player nothing.
void ShowRewards(std::vector<RewardItem> rewards) {
    dlg_reward::RegisterType();
    if (auto* popup =
            GameContext::DialogManager().GetOrAddDialog<dlg_reward>(DialogOption::BLACK_MASK))
        popup->SetData(std::move(rewards), TextKey::REWARD_MISSION_CLEAR, 0, 0);
}

}  // namespace

// --- the row ---------------------------------------------------------------------------

void dlg_mission_item::Reflect(eng::reflect::TypeBuilder<dlg_mission_item>& t) {
    t.Field("title", &dlg_mission_item::title, Bind("title"))
        .Field("desc", &dlg_mission_item::desc, Bind("desc"))
        .Field("icon", &dlg_mission_item::icon, Bind("reward_root/icon"))
        .Field("txt_count", &dlg_mission_item::txt_count, Bind("reward_root/txt_count"))
        .Field("txt_progresscount", &dlg_mission_item::txt_progresscount,
               Bind("txt_progresscount"))
        .Field("slider", &dlg_mission_item::slider, Bind("slider"))
        .Field("mainbutton", &dlg_mission_item::mainbutton, Bind("mainbutton"))
        .Field("txt_get", &dlg_mission_item::txt_get, Bind("mainbutton/txt_get"));
}

void dlg_mission_item::SetData(dlg_mission* dialog, const MissionProgress& mission) {
    data = mission;
    owner = eng::Ref<dlg_mission>(dialog);
    // Runs once per cell, since a recycled cell is filled again and again. reward_root is a
    // GameObject that Reflect does not bind, so it is looked up by name.
    if (!isBound) {
        Util::UiBinder::BindComponents(*this);
        reward_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "reward_root"));
        isBound = true;
        UiUtil::SetText(txt_get.get(), TextKey::GET_REWARD);
    }
    if (reward_root) reward_root->SetActive(true);
    UiUtil::SetText(title.get(), mission.GetDescription());
    const auto rewards = mission.GetRewards();
    // The row has room for one reward and shows the first; Claim still grants the whole list.
    if (!rewards.empty()) GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), rewards[0]);
    if (slider) slider->SetValueWithoutNotify(mission.GetProgressRate());
    UiUtil::SetText(txt_progresscount.get(),
                    std::to_string(mission.GetCurrent()) + "/" + std::to_string(mission.GetGoal()));
    if (mainbutton) mainbutton->SetInteractable(mission.IsComplete());
    eng::Ref<dlg_mission_item> self(this);
    UiUtil::SetOnClick(mainbutton.get(), [self] {
        if (self) self->Claim();
    });
}

void dlg_mission_item::Claim() {
    // Completion is tested again here, because the button state dates from the last time the row
    // was filled.
    if (!data || !data->IsComplete()) return;
    // Read before the branch, since ClaimRepeat clears the mission.
    auto rewards = data->GetRewards();
    if (data->GetMaster()->IsRepeat)
        ClaimRepeat(std::move(rewards));
    else
        ClaimOnce(std::move(rewards));
}

void dlg_mission_item::ClaimRepeat(std::vector<RewardItem> rewards) {
    auto& manager = GameContext::UserDataManager();
    {
        // The clear and the grant are written together, once.
        UserDataManager::DeferredSave scope(manager);
        // Clear has to precede SetRepeatMission, so that the stored mission is the one starting
        // its next round and not the one just claimed.
        data->Clear();
        manager.SetRepeatMission(*data);
        GameUtil::GrantRewards(rewards);
    }
    MissionLog()->info("repeat mission {} claimed, next goal {}", data->GetMaster()->MissionId,
                       data->GetGoal());
    // The row may be gone once the popup call returns, so it is held by a Ref and tested before
    // the refill.
    eng::Ref<dlg_mission_item> self(this);
    ShowRewards(std::move(rewards));
    if (self && self->data) self->SetData(self->owner.get(), *self->data);
}

void dlg_mission_item::ClaimOnce(std::vector<RewardItem> rewards) {
    auto& manager = GameContext::UserDataManager();
    const int id = data->GetMaster()->MissionId;
    {
        UserDataManager::DeferredSave scope(manager);
        // A false result leaves before GrantRewards, so a mission recorded complete earlier pays
        // nothing a second time.
        if (!manager.CompleteMission(id)) {
            MissionLog()->error("mission {} was completed already: nothing granted", id);
            GameContext::DialogManager().ShowOk(std::string_view("SYSTEM ERROR"), {}, 42);
            return;
        }
        GameUtil::GrantRewards(rewards);
        // Stored complete now, rewards or none.
        manager.Save();
    }
    eng::Ref<dlg_mission_item> self(this);
    ShowRewards(std::move(rewards));
    // RemoveMe reloads the rows and may put another mission into this very cell, so nothing of the
    // row is used after it.
    if (self && self->owner) self->owner->RemoveMe(self.get());
}

// --- the dialog ------------------------------------------------------------------------

void dlg_mission::Reflect(eng::reflect::TypeBuilder<dlg_mission>& t) {
    ReflectFields(t);
    t.Field("txt_desc", &dlg_mission::txt_desc, Bind("txt_desc"));
}

void dlg_mission::RegisterType() {
    eng::reflect::Registry::Register<dlg_mission>(kDialogName);
    eng::reflect::Registry::Register<dlg_mission_item>("dlg_mission_item");
}

void dlg_mission::SetData() {
    BindList("Mission", kDialogName, TextKey::MISSION_DLG_TITLE);
    UiUtil::SetText(txt_desc.get(), TextKey::MISSION_DLG_DESC);

    // The list is built first, because RowCount reports the size of itemList.
    BuildMissionList();
    ShowEmpty();
    ShowRows<dlg_mission_item>(kRowPath, "dlg_mission_item");
}

// Keeps the order of the open missions but lets just one unfinished mission through. With A
// complete, B and C unfinished and D complete, the list is A, B, D, followed by the repeat
// missions in whatever state they are.
void dlg_mission::BuildMissionList() {
    itemList.clear();
    const UserData& user = GameContext::UserDataManager().GetUserData();
    bool unfinishedListed = false;
    for (const auto& mission : user.GetOpenMissions()) {
        if (mission.GetMissionType() == GameDefine::MissionCounterKind::NONE) continue;
        // This test drops a mission that was claimed a moment ago when RemoveMe rebuilds the list.
        if (user.IsMissionCompleted(mission.GetMaster()->MissionId)) continue;
        if (mission.IsComplete()) {
            itemList.push_back(mission);
        } else if (!unfinishedListed) {
            itemList.push_back(mission);
            unfinishedListed = true;
        }
    }
    for (auto& mission : user.GetRepeatMissions()) itemList.push_back(std::move(mission));
}

// Needs no row to erase: the claimed mission is now recorded complete, so the rebuild leaves it
// out.
void dlg_mission::RemoveMe(dlg_mission_item* /*row*/) {
    BuildMissionList();
    ShowEmpty();
    ReloadRows(0);
}

int dlg_mission::RowCount() const {
    return static_cast<int>(itemList.size());
}

void dlg_mission::FillRow(eng::ui::ListViewCell& cell, int dataIndex) {
    // A cell of another type gives null here and is left untouched.
    auto* row = dynamic_cast<dlg_mission_item*>(&cell);
    if (!row) return;
    // The cell's own copy: a rebuild of the list never leaves it pointing at a gone entry.
    const MissionProgress mission = itemList[static_cast<std::size_t>(dataIndex)];
    row->SetData(this, mission);
}

}  // namespace Brevik::Dialogs
