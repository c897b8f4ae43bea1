/*
 * Builds and shows the gift box and hands out what its posts contain. The dialog merges remote
 * gifts, master gifts and event posts into itemList, filters and orders them, and the list then
 * asks for rows through RowCount and FillRow. Each row draws its own gift and handles its own tap
 * in Receive. Whether a gift was received is read from the user data, which both the ordering and
 * the rows consult.
 */
#include "dialogs/dlg_gift_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "foundation/time/server_time.h"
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
#include "platform/ui/text.h"
#include "player/game_event.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

auto GiftBoxLog() {
    return eng::log::Get("GiftBox");
}

// A linear search over what is already merged; BuildList uses it to let the earlier source win.
bool HasUid(const std::vector<GiftInfo>& list, int uid) {
    return std::any_of(list.begin(), list.end(),
                       [uid](const GiftInfo& g) { return g.GetUid() == uid; });
}

}  // namespace

// --- the popup -------------------------------------------------------------------------

void dlg_gift_rewarded::Reflect(eng::reflect::TypeBuilder<dlg_gift_rewarded>& t) {
    // Adds no fields of its own: the separate type exists so the popup can be requested and
    // registered under its own name.
    t.Base<dlg_reward>();
}

void dlg_gift_rewarded::RegisterType() {
    // The base popup is registered along with the derived one.
    dlg_reward::RegisterType();
    eng::reflect::Registry::Register<dlg_gift_rewarded>(kDialogName);
}

// --- the row ---------------------------------------------------------------------------

void dlg_gift_list_item::Reflect(eng::reflect::TypeBuilder<dlg_gift_list_item>& t) {
    t.Field("title", &dlg_gift_list_item::title, Bind("title"))
        .Field("remain", &dlg_gift_list_item::remain, Bind("remain"))
        .Field("icon", &dlg_gift_list_item::icon, Bind("reward_root/icon"))
        .Field("txt_count", &dlg_gift_list_item::txt_count, Bind("reward_root/txt_count"))
        .Field("mainbutton", &dlg_gift_list_item::mainbutton, Bind("mainbutton"));
}

// Cells are recycled, so each call must set or clear everything the previous gift may have left:
// roots, mask, message, tap handler and remaining time.
void dlg_gift_list_item::SetData(const GiftInfo& info) {
    gift = info;
    // Binding and the child lookups are needed once per cell; later calls reuse the references.
    if (!isBound) {
        Util::UiBinder::BindComponents(*this);
        reward_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "reward_root"));
        clear_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "clear_root"));
        read_mask = eng::Ref<eng::GameObject>(FindChildObject(*this, "read_mask"));
        isBound = true;
    }
    if (read_mask) read_mask->SetActive(false);
    if (reward_root) reward_root->SetActive(false);
    if (clear_root) clear_root->SetActive(false);
    UiUtil::SetText(title.get(), info.GetTitle());
    const bool received = GameContext::UserDataManager().GetUserData().IsGiftReceived(info);
    const auto rewards = info.GetRewards();
    // A gift without rewards shows neither root. Otherwise a received one shows clear_root and a
    // waiting one shows reward_root.
    if (!rewards.empty()) {
        if (received) {
            if (clear_root) clear_root->SetActive(true);
        } else {
            if (reward_root) reward_root->SetActive(true);
            // The row has room for one reward, so just the first is drawn; Receive still grants
            // the whole list.
            GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), rewards[0]);
        }
    }
    if (received) ShowReadMask();
    const std::string description = info.GetDescription();
    // The text for a tap that opens a plain message; the title stands in for an empty description.
    message_ = description.empty() ? info.GetTitle() : description;
    eng::Ref<dlg_gift_list_item> self(this);
    UiUtil::SetOnClick(mainbutton.get(), [self] {
        if (self) self->Receive();
    });
    // A gift without an end gets an empty text, which also wipes the time of the cell's former
    // gift.
    if (info.HasEndTime())
        UiUtil::SetText(remain.get(), GameUtil::FormatRemainTime(info.GetEndTime(),
                                                                 GameContext::ServerTime().GetNow()));
    else
        UiUtil::SetText(remain.get(), std::string_view());
}

void dlg_gift_list_item::ShowReadMask() {
    if (read_mask) read_mask->SetActive(true);
}

void dlg_gift_list_item::Receive() {
    if (!gift) return;
    auto& manager = GameContext::UserDataManager();
    auto& dialogs = GameContext::DialogManager();
    eng::Ref<dlg_gift_list_item> self(this);
    // A local copy keeps the gift steady through the steps below, even if this cell is given
    // another one meanwhile.
    const GiftInfo info = *gift;
    auto rewards = info.GetRewards();
    const bool received = manager.GetUserData().IsGiftReceived(info);
    // Nothing is granted on this path: it covers reopening a received gift and reading a post
    // without rewards. The latter is marked the first time only.
    if (received || rewards.empty()) {
        if (!received) manager.MarkGiftReceived(info);
        dialogs.ShowOk(message_, {}, 42);
    } else {
        {
            // The mark and the rewards are written together, once.
            UserDataManager::DeferredSave scope(manager);
            // Marking comes before granting, so a refused mark returns with no reward given. This
            // is a second guard behind the received test above.
            if (!manager.MarkGiftReceived(info)) {
                GiftBoxLog()->error("gift {} was marked already: nothing granted", info.GetUid());
                dialogs.ShowOk(std::string_view("SYSTEM ERROR"), {}, 42);
                if (self) self->ShowReadMask();
                return;
            }
            GameUtil::GrantRewards(rewards);
        }
        const std::string description = info.GetDescription();
        // The popup opens after the save scope has ended. The description picks its type: an empty
        // one gives dlg_reward with the title, any other gives dlg_gift_rewarded with the
        // description.
        if (description.empty()) {
            dlg_reward::RegisterType();
            if (auto* popup = dialogs.GetOrAddDialog<dlg_reward>(DialogOption::BLACK_MASK))
                popup->SetData(std::move(rewards), std::string_view(info.GetTitle()), 0, 1);
        } else {
            dlg_gift_rewarded::RegisterType();
            if (auto* popup =
                    dialogs.GetOrAddDialog<dlg_gift_rewarded>(DialogOption::BLACK_MASK))
                popup->SetData(std::move(rewards), std::string_view(description), 0, 1);
        }
        // Redraws the row from the user data, which now counts the gift as received, so clear_root
        // replaces the reward.
        if (self) self->SetData(info);
    }
    // The message path does not redraw the row, so the mask is set here for it.
    if (self) self->ShowReadMask();
}

// --- the dialog ------------------------------------------------------------------------

void dlg_gift_list::Reflect(eng::reflect::TypeBuilder<dlg_gift_list>& t) {
    ReflectFields(t);
    t.Field("desc", &dlg_gift_list::desc, Bind("desc"));
}

// The row type is registered too, because SetData passes its name to ShowRows.
void dlg_gift_list::RegisterType() {
    eng::reflect::Registry::Register<dlg_gift_list>(kDialogName);
    eng::reflect::Registry::Register<dlg_gift_list_item>("dlg_gift_list_item");
}

void dlg_gift_list::SetData(std::vector<GiftInfo> remoteGifts) {
    BindList("GiftBox", kDialogName, TextKey::POST_BOX);
    UiUtil::SetText(desc.get(), TextKey::DLG_GIFT_DESC);

    // BuildList consumes its argument, so the gifts are copied first; Gifts() returns them
    // unfiltered and in the order given.
    remoteGifts_ = remoteGifts;
    BuildList(std::move(remoteGifts));
    ShowEmpty();
    ShowRows<dlg_gift_list_item>(kRowPath, "dlg_gift_list_item");
}

// Sources are merged by precedence: remote gifts, then master gifts, then events. If a remote gift
// and a master row share uid 7, the master row is skipped. The filter runs after the merge, so a
// remote gift that is dropped as unavailable has still displaced the master row with its uid.
void dlg_gift_list::BuildList(std::vector<GiftInfo> remoteGifts) {
    itemList = std::move(remoteGifts);
    const auto& db = GameContext::MasterDatabase();
    // Read once, so all master gifts are built against the same moment.
    const auto now = GameContext::ServerTime().GetNow();
    for (const auto& row : db.Gifts) {
        if (!row || HasUid(itemList, row->uid)) continue;
        itemList.emplace_back(*row, now);
    }
    for (const auto& row : db.Events) {
        if (!row) continue;
        const GameEvent event(*row);
        if (HasUid(itemList, event.GetGiftUid())) continue;
        itemList.emplace_back(event, event.GetPostText());
    }
    // Availability covers the period, the version, the platform and the addressee.
    std::erase_if(itemList, [](const GiftInfo& g) {
        // An empty target addresses everyone; any other must equal this player's app uid.
        if (!g.IsAvailable()) return true;
        const std::string target = g.GetTarget();
        return !target.empty() && target != AppUid::Get();
    });
    const UserData& user = GameContext::UserDataManager().GetUserData();
    std::vector<GiftInfo> waiting, received;
    // Splits the list while keeping the merge order in each half; the elements are moved out, so
    // itemList must be refilled below.
    for (auto& g : itemList) (user.IsGiftReceived(g) ? received : waiting).push_back(std::move(g));
    // Only the waiting gifts are sorted. Waiting uids 3, 9, 5 with received 2, 8 give 9, 5, 3, 2,
    // 8.
    std::stable_sort(waiting.begin(), waiting.end(), [](const GiftInfo& a, const GiftInfo& b) {
        return a.GetUid() > b.GetUid();
    });
    itemList = std::move(waiting);
    for (auto& g : received) itemList.push_back(std::move(g));
}

int dlg_gift_list::RowCount() const {
    return static_cast<int>(itemList.size());
}

// A cell of another type is ignored. dataIndex is not checked here and must lie between 0 and
// RowCount() - 1.
void dlg_gift_list::FillRow(eng::ui::ListViewCell& cell, int dataIndex) {
    if (auto* row = dynamic_cast<dlg_gift_list_item*>(&cell))
        row->SetData(itemList[static_cast<std::size_t>(dataIndex)]);
}

}  // namespace Brevik::Dialogs
