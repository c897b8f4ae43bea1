/*
 * Builds a login calendar and plays today's stamp. dlg_login_bonus::SetData looks up the calendar,
 * numbers its days and hands each to a dlg_login_bonus_item, which picks its look from that
 * number. In claim mode the grant happens at once in the same loop, while two coroutines carry on
 * afterwards: today's row animates the stamp and opens the reward popup, and the dialog unlocks
 * its close button. The two share no state; only their time constants keep them in order.
 */
#include "dialogs/dlg_login_bonus.h"

#include <string>
#include <utility>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_reward.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/easing_functions.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::Language;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

auto LoginBonusLog() {
    return eng::log::Get("LoginBonus");
}

// Ignores the game's time scale, so the stamp keeps moving in a paused game, in step with the
// real-time waits around it.
float UnscaledDelta() {
    return eng::Runtime::Current()->time().unscaledDeltaTime();
}

void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// --- one day ---------------------------------------------------------------------------

void dlg_login_bonus_item::Reflect(eng::reflect::TypeBuilder<dlg_login_bonus_item>& t) {
    t.Field("title", &dlg_login_bonus_item::title, Bind("title"))
        .Field("day", &dlg_login_bonus_item::day, Bind("day"))
        .Field("background", &dlg_login_bonus_item::background, Bind("background"))
        .Field("getmark", &dlg_login_bonus_item::getmark, Bind("getmark"))
        .Field("txt_get", &dlg_login_bonus_item::txt_get, Bind("getmark/txt_get"))
        .Field("icon", &dlg_login_bonus_item::icon, Bind("iconRoot/icon"))
        .Field("txt_count", &dlg_login_bonus_item::txt_count, Bind("txt_count"));
}

void dlg_login_bonus_item::SetData(const LoginBonusEntry& entry, int dayNumber, int currentDay,
                                   int claim) {
    Util::UiBinder::BindComponents(*this);
    clearframe = eng::Ref<eng::GameObject>(FindChildObject(*this, "clearframe"));
    iconRoot = eng::Ref<eng::GameObject>(FindChildObject(*this, "iconRoot"));
    eng::Ref<eng::GameObject> mark(getmark ? getmark->gameObject() : nullptr);
    // Hidden before a case is chosen: future days and today's row in claim mode rely on this, the
    // other cases show it again.
    SetShown(mark, false);
    UiUtil::SetText(txt_get.get(), TextKey::GET);
    // With currentDay 3, days 1 and 2 are stamped at once and day 4 stays bare. Day 3 is stamped
    // at once in view mode; in claim mode it starts bare and StampRoutine adds the frame and mark.
    if (dayNumber < currentDay) {
        SetShown(mark, true);
        SetShown(clearframe, true);
    } else if (dayNumber > currentDay) {
        SetShown(clearframe, false);
    } else if (claim == 1) {
        SetShown(clearframe, false);
        // The routine takes the rewards by value because it outlives this call, and entry is a
        // local of the caller's loop.
        StartCoroutine(StampRoutine(entry.GetRewards()));
    } else {
        SetShown(clearframe, true);
        SetShown(mark, true);
    }
    const auto& rewards = entry.GetRewards();
    if (!rewards.empty()) {
        const RewardItem& first = rewards[0];
        GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), first);
        if (GameUtil::IsCurrencyKind(first.GetKind())) {
            GameUtil::SetCurrencyTexts(title.get(), nullptr, first.GetKind(), first.GetCount());
        } else {
            const auto names =
                GameContext::LocalizeManager().GetItemTextByKind(first.GetKind(), first.GetItemId());
            UiUtil::SetText(title.get(), names ? names->name : std::string());
        }
    }
    UiUtil::SetText(day.get(), TextKey::LOGIN_DAY_FORMAT, dayNumber);
}

eng::Routine dlg_login_bonus_item::StampRoutine(std::vector<RewardItem> rewards) {
    stamping_ = true;
    if (getmark) {
        // The start pose is set while the mark is still inactive, so it first appears transparent
        // and at double size.
        getmark->SetAlpha(0);
        getmark->transform()->SetLocalScale({2, 2, 2});
    }
    co_await eng::WaitForSecondsRealtime(kStampDelay);
    SetShown(clearframe, true);
    if (getmark) getmark->gameObject()->SetActive(true);
    GameContext::SoundPlayer().PlaySoundNamed("se_loginstamp");
    // The fade and the scale run together; the scale is the longer one.
    for (float t = 0; t < kScaleSeconds;) {
        // Both ratios are capped at 1, so a long last frame still ends on the final pose. At t =
        // 0.125 the alpha is 0.5; at t = 0.4 it is already 1, while k is 0.5 on the curve from
        // scale 2 to 1.
        t += UnscaledDelta();
        if (getmark) {
            getmark->SetAlpha(t >= kFadeSeconds ? 1.0f : t / kFadeSeconds);
            const float k = t >= kScaleSeconds ? 1.0f : t / kScaleSeconds;
            const float s = Util::EasingFunctions::EaseInOutBack(2.0f, 1.0f, k);
            getmark->transform()->SetLocalScale({s, s, s});
        }
        co_await eng::NextFrame();
    }
    co_await eng::WaitForSecondsRealtime(kPopupDelay);
    // Cleared before the popup opens, so IsStamping covers the waits and the animation but not the
    // popup. The grant was made in dlg_login_bonus::SetData and does not depend on this routine
    // reaching its end.
    stamping_ = false;
    dlg_reward::RegisterType();
    if (auto* popup =
            GameContext::DialogManager().GetOrAddDialog<dlg_reward>(DialogOption::BLACK_MASK))
        popup->SetData(std::move(rewards), TextKey::LOGIN_BONUS_REWARD_MSG, 0, 0);
}

// --- the calendar ----------------------------------------------------------------------

void dlg_login_bonus::Reflect(eng::reflect::TypeBuilder<dlg_login_bonus>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_login_bonus::btn_close, Bind("btn_close"))
        .Field("title", &dlg_login_bonus::title, Bind("title"))
        .Field("desc", &dlg_login_bonus::desc, Bind("desc"))
        .Field("scrollRect", &dlg_login_bonus::scrollRect, Bind("scrollRect"))
        .Field("grid", &dlg_login_bonus::grid, Bind("scrollRect/viewport/content"));
}

void dlg_login_bonus::RegisterType() {
    eng::reflect::Registry::Register<dlg_login_bonus>(kDialogName);
    eng::reflect::Registry::Register<dlg_login_bonus_item>("dlg_login_bonus_item");
}

void dlg_login_bonus::SetData(int calendarIndex, int currentDay, int claim) {
    Util::UiBinder::BindComponents(*this);
    map_ = calendarIndex;
    day_ = currentDay;
    claim_ = claim;
    granted_.clear();
    // Locked while filling. The end of this method releases it, at once in view mode or through
    // UnlockCloseRoutine in claim mode, even when no calendar was found.
    if (btn_close) btn_close->SetInteractable(false);
    eng::Ref<dlg_login_bonus> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());

    const auto& db = GameContext::MasterDatabase();
    const auto calendar = db.GetLoginBonusMap(calendarIndex);
    if (!calendar)
        LoginBonusLog()->error("no login calendar {}: no days shown, nothing granted",
                               calendarIndex);
    std::string name;
    if (calendar) {
        // Other languages leave the name empty, as does a calendar with no title in the chosen
        // one; both get the localized default below.
        switch (GameContext::UserDataManager().GetLanguage()) {
            case Language::Eng: name = calendar->TitleEng; break;
            case Language::Jpn: name = calendar->TitleJp; break;
            case Language::Kor: name = calendar->TitleKr; break;
            default: break;
        }
    }
    if (name.empty())
        UiUtil::SetText(title.get(), TextKey::LOGIN_BONUS_TITLE);
    else
        UiUtil::SetText(title.get(), name);
    UiUtil::SetText(desc.get(), TextKey::LOGIN_BONUS_DESC);

    eng::Transform* parent = grid ? grid->transform() : nullptr;
    DestroyChildren(parent);
    if (calendar && parent) {
        const auto tmpl = LoadRowTemplate(kRowPath);
        int dayNumber = 0;
        for (const auto& row : db.GetLoginBonusList(calendar->LoginId)) {
            // Day numbers start at 1 and come from the position in the list, so the list order
            // decides which row is today.
            ++dayNumber;
            const LoginBonusEntry entry(db, row);
            eng::GameObject* go = MakeRow(tmpl, parent);
            if (!go) break;
            auto* item = go->GetComponent<dlg_login_bonus_item>();
            if (!item) item = go->AddComponent<dlg_login_bonus_item>();
            item->SetData(entry, dayNumber, currentDay, claim);
            // At most one row matches, so a fill grants once. Earlier fills are not remembered:
            // another call with claim 1 grants again, so the caller passes 1 just for an unclaimed
            // day.
            if (dayNumber == currentDay && claim == 1) {
                granted_ = entry.GetRewards();
                GameUtil::GrantRewards(granted_);
            }
        }
    }
    if (claim == 1)
        StartCoroutine(UnlockCloseRoutine());
    else if (btn_close)
        btn_close->SetInteractable(true);
}

eng::Routine dlg_login_bonus::UnlockCloseRoutine() {
    // The stamp takes about 1 + 0.8 + 0.5 = 2.3 s, so the popup is normally up before the button
    // unlocks at 3 s.
    co_await eng::WaitForSecondsRealtime(kUnlockSeconds);
    if (btn_close) btn_close->SetInteractable(true);
}

}  // namespace Brevik::Dialogs
