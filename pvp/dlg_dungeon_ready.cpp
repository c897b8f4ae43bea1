/*
 * Asks whether to challenge a dungeon stage and reports yes or no through a callback. Init binds
 * the widgets, fills the texts and stores the callback; the buttons, the back key and a return
 * from the background then all end in Answer, which calls it at most once per Init and closes the
 * dialog. Init has to run first, as it sets both the callback and the click handlers.
 */
#include "pvp/dlg_dungeon_ready.h"

#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

void dlg_dungeon_ready::Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ready>& t) {
    using D = dlg_dungeon_ready;
    t.Base<Core::Dialog::DialogBase>()
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_yes", &D::txt_yes, Bind("button_yes/txt_yes"))
        .Field("txt_no", &D::txt_no, Bind("button_no/txt_no"))
        .Field("txt_board", &D::txt_board, Bind("txt_board"))
        .Field("button_yes", &D::button_yes, Bind("button_yes"))
        .Field("button_no", &D::button_no, Bind("button_no"))
        // Optional: a template without it answers through yes and no alone.
        .Field("btn_close", &D::btn_close, Bind("btn_close", true, false))
        .Field("board_scroll", &D::board_scroll, Bind("board_scroll"))
        .Field("board_scroll_grid", &D::board_scroll_grid, Bind("board_scroll/board_scroll_grid"));
}

void dlg_dungeon_ready::RegisterType() {
    eng::reflect::Registry::Register<dlg_dungeon_ready>(kDialogName);
}

void dlg_dungeon_ready::Init(const DungeonMapState& stage, const PvpHistoryEntry& /*opponent*/,
                             std::function<void(bool)> answer, bool closeAnimation) {
    Util::UiBinder::BindComponents(*this);
    // Named by the stage's map id, not its row in the list.
    const std::string stageText = GameContext::LocalizeManager().FormatSystemText(
        TextKey::DUNGEON_STAGE_FORMAT, stage.GetMapId());
    UiUtil::SetText(title.get(), stageText);
    UiUtil::SetText(txt_desc.get(), TextKey::ASK_CHALLENGE_STAGE, stageText);
    UiUtil::SetText(txt_board.get(), TextKey::DUNGEON_READY_TARGET);

    // The handlers below read these members when clicked, not when they are installed. Clearing
    // answered_ arms the dialog for one answer.
    answer_ = std::move(answer);
    closeAnimation_ = closeAnimation;
    answered_ = false;
    UiUtil::SetCachedText(txt_no.get(), TextKey::NO);
    UiUtil::SetCachedText(txt_yes.get(), TextKey::YES);

    eng::Ref<dlg_dungeon_ready> self(this);
    UiUtil::SetOnClick(button_yes.get(), [self] {
        if (self) self->Answer(true, self->closeAnimation_);
    });
    UiUtil::SetOnClick(button_no.get(), [self] {
        if (self) self->Answer(false, self->closeAnimation_);
    });
    if (btn_close) {
        UiUtil::SetOnClick(btn_close.get(), [self] {
            if (self) self->Answer(false, self->closeAnimation_);
        });
        SetCloseButton(btn_close.get());
    }

    // The opponent's board is not shown: the area stays empty.
    if (auto* grid = board_scroll_grid.get()) {
        eng::Transform& parent = *grid->transform();
        // Counting down keeps the remaining indices valid even if a destroyed child leaves the
        // parent at once.
        for (int i = parent.childCount() - 1; i >= 0; --i)
            eng::Object::Destroy(parent.GetChild(i)->gameObject());
    }
}

void dlg_dungeon_ready::SetTitle(std::string_view text) {
    UiUtil::SetText(title.get(), text);
}

// Disables the buttons, reports the value, then closes. Without a callback it just closes.
void dlg_dungeon_ready::Answer(bool value, bool withAnimation) {
    // One answer per dialog: a second tap in the closing frames answers nothing.
    if (answered_ || isClosing) return;
    // Set before the callback runs, so a call back into Answer from inside it returns at the
    // guard.
    answered_ = true;
    if (button_yes) button_yes->SetInteractable(false);
    if (button_no) button_no->SetInteractable(false);
    eng::Ref<dlg_dungeon_ready> self(this);
    if (answer_) {
        // The callback may destroy this dialog or replace answer_; the local copy keeps the
        // function alive until it returns.
        auto answer = answer_;
        answer(value);
    }
    // Tested again because the callback may have destroyed the dialog, in which case there is
    // nothing left to close.
    if (self) Close(withAnimation);
}

void dlg_dungeon_ready::OnClickBackButton() {
    OnBackButtonClickForAndroid();
}

void dlg_dungeon_ready::OnBackButtonClickForAndroid() {
    // Back counts as no and closes with the animation, whatever Init was given for the buttons.
    Answer(false, true);
}

// Coming back to the foreground presses the close button, which answers no. Going to the
// background does nothing, and neither does a return when the template has no close button or it
// is not interactable.
void dlg_dungeon_ready::OnApplicationPause(bool paused) {
    if (paused) return;
    if (auto* b = btn_close.get(); b && b->IsInteractable()) b->onClick().Invoke();
}

}  // namespace Brevik
