/*
 * Fills two reward dialogs and the rows inside them. Both SetData paths bind the fields first,
 * wire the buttons to close, and hand the reward list to FillGrid, which rebuilds the grid with
 * one row object per reward. dlg_reward also keeps its list and may start two independent
 * coroutines, one counting down to a close and one holding the buttons disabled for a while.
 * Because a dialog can be filled again, each fill has to reset what the previous one left: rows,
 * coroutines, countdown text and button state.
 */
#include "dialogs/dlg_reward.h"

#include <cmath>
#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dialog_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Row is the component that displays one reward. It is taken from the instantiated template when
// present there and added otherwise.
template <class Row, class Dialog>
void FillGrid(eng::ui::GridLayoutGroup* grid, const std::vector<RewardItem>& rewards,
              const char* rowPath) {
    eng::Transform* parent = grid ? grid->transform() : nullptr;
    // Old rows go before the test for an empty list, so filling with no rewards leaves a cleared
    // grid rather than the previous rows.
    DestroyChildren(parent);
    if (!parent || rewards.empty()) return;
    const auto tmpl = LoadRowTemplate(rowPath);
    for (const auto& reward : rewards) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        // A row that cannot be made ends the fill; rows already made stay.
        if (!go) return;
        auto* row = go->GetComponent<Row>();
        if (!row) row = go->AddComponent<Row>();
        row->SetData(reward);
    }
}

}  // namespace

void dlg_reward_item::Reflect(eng::reflect::TypeBuilder<dlg_reward_item>& t) {
    t.Field("txt_count", &dlg_reward_item::txt_count, Bind("txt_count"))
        .Field("icon", &dlg_reward_item::icon, Bind("icon"));
}

void dlg_reward_item::SetData(const RewardItem& reward) {
    // Binding comes first because the next line reads icon and txt_count.
    Util::UiBinder::BindComponents(*this);
    GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), reward);
}

void dlg_reward_info_item::Reflect(eng::reflect::TypeBuilder<dlg_reward_info_item>& t) {
    t.Field("txt_count", &dlg_reward_info_item::txt_count, Bind("txt_count"))
        .Field("icon", &dlg_reward_info_item::icon, Bind("icon"));
}

void dlg_reward_info_item::SetData(const RewardItem& reward) {
    Util::UiBinder::BindComponents(*this);
    GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), reward);
}

void dlg_reward::Reflect(eng::reflect::TypeBuilder<dlg_reward>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_reward::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_reward::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &dlg_reward::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &dlg_reward::title, Bind("title"))
        .Field("txt_autoclose", &dlg_reward::txt_autoclose, Bind("txt_autoclose"))
        .Field("desc", &dlg_reward::desc, Bind("desc"))
        .Field("grid", &dlg_reward::grid, Bind("grid"));
}

void dlg_reward::RegisterType() {
    eng::reflect::Registry::Register<dlg_reward>("dlg_reward");
    eng::reflect::Registry::Register<dlg_reward_item>("dlg_reward_item");
}

void dlg_reward::SetData(std::vector<RewardItem> rewards, TextKey text, int autoCloseSeconds,
                         int lock) {
    // The other overload takes only a view, so this string has to live until that call returns.
    const std::string message = GameContext::LocalizeManager().GetSystemText(text);
    SetData(std::move(rewards), std::string_view(message), autoCloseSeconds, lock);
    // Set after the call, since the overload it delegates to resets title_. In the opposite order
    // the key would be lost.
    title_ = text;
}

void dlg_reward::SetData(const RewardItem& reward, std::string_view text) {
    // The two zeros mean no countdown and no button lock.
    SetData(std::vector<RewardItem>{reward}, text, 0, 0);
}

void dlg_reward::SetData(std::vector<RewardItem> rewards, std::string_view text,
                         int autoCloseSeconds, int lock) {
    Util::UiBinder::BindComponents(*this);
    // A second fill starts over: the first fill's countdown or lock must not act on it.
    StopAllCoroutines();
    rewards_ = std::move(rewards);
    // A message given as plain text has no key, so a key from an earlier fill must not remain.
    title_.reset();
    eng::Ref<dlg_reward> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    FillGrid<dlg_reward_item, dlg_reward>(grid.get(), rewards_, kRowPath);
    UiUtil::SetText(txt_close.get(), TextKey::CONFIRM);
    UiUtil::SetText(title.get(), TextKey::DLG_REWARD_TITLE);
    UiUtil::SetText(desc.get(), text);
    if (autoCloseSeconds <= 0) {
        // Clears any countdown text that an earlier fill left behind.
        UiUtil::SetText(txt_autoclose.get(), std::string_view());
    } else {
        StartCoroutine(AutoCloseRoutine(static_cast<float>(autoCloseSeconds)));
    }
    // Only the value 1 locks. The lock covers the buttons alone and does not delay the countdown:
    // with autoCloseSeconds 1 the dialog closes before the 1.5 seconds are over.
    if (lock == 1) {
        StartCoroutine(LockButtonsRoutine());
    } else {
        // Needed on a second fill: stopping the coroutines may have cut off a lock after it
        // disabled the buttons and before it enabled them again.
        SetButtonsInteractable(true);
    }
}

void dlg_reward::SetButtonsInteractable(bool value) {
    if (btn_close) btn_close->SetInteractable(value);
    if (btn_ok) btn_ok->SetInteractable(value);
}

// Counts unscaled frame time, so a change of the game's time scale does not alter the countdown.
// The show lambda may refer to format because both live in the coroutine frame across each
// co_await.
eng::Routine dlg_reward::AutoCloseRoutine(float seconds) {
    const std::string format =
        GameContext::LocalizeManager().GetSystemText(TextKey::DLG_AUTO_CLOSE);
    const auto show = [this, &format](int value) {
        if (txt_autoclose) txt_autoclose->SetText(FormatOrAsIs(format, value, "DLG_AUTO_CLOSE"));
    };
    show(static_cast<int>(seconds));
    float elapsed = 0;
    while (elapsed < seconds) {
        elapsed += eng::Runtime::Current()->time().unscaledDeltaTime();
        // Rounding up keeps a number on screen until its second is used up. From 3 seconds, an
        // elapsed 0.5 leaves 2.5 and shows 3, while 1.0 leaves 2.0 and shows 2.
        show(static_cast<int>(std::ceil(seconds - elapsed)));
        co_await eng::NextFrame();
    }
    show(0);
    Close(true);
}

eng::Routine dlg_reward::LockButtonsRoutine() {
    // Runs before the first wait, and the same two buttons are enabled again once the wait ends.
    SetButtonsInteractable(false);
    co_await eng::WaitForSecondsRealtime(kLockSeconds);
    SetButtonsInteractable(true);
}

void dlg_reward_info::Reflect(eng::reflect::TypeBuilder<dlg_reward_info>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_reward_info::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_reward_info::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &dlg_reward_info::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &dlg_reward_info::title, Bind("title"))
        .Field("desc", &dlg_reward_info::desc, Bind("desc"))
        .Field("grid", &dlg_reward_info::grid, Bind("grid"));
}

void dlg_reward_info::RegisterType() {
    eng::reflect::Registry::Register<dlg_reward_info>("dlg_reward_info");
    eng::reflect::Registry::Register<dlg_reward_info_item>("dlg_reward_info_item");
}

// The rewards are only read to build the rows; unlike dlg_reward, this dialog keeps no copy of the
// list.
void dlg_reward_info::SetData(const std::vector<RewardItem>& rewards, std::string_view description,
                              std::string_view titleText) {
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_reward_info> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetCloseText(txt_close.get());
    // An empty title selects the default caption.
    if (titleText.empty())
        UiUtil::SetText(title.get(), TextKey::DLG_REWARD_INFO_TITLE);
    else
        UiUtil::SetText(title.get(), titleText);
    FillGrid<dlg_reward_info_item, dlg_reward_info>(grid.get(), rewards, kRowPath);
    UiUtil::SetText(desc.get(), description);
    if (btn_close) btn_close->SetInteractable(true);
    if (btn_ok) btn_ok->SetInteractable(true);
}

}  // namespace Brevik::Dialogs
