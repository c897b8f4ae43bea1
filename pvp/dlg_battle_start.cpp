#include "pvp/dlg_battle_start.h"

#include <stdexcept>
#include <utility>

#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/stage_list_cells.h"

namespace Brevik {

void dlg_battle_start::Reflect(eng::reflect::TypeBuilder<dlg_battle_start>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_stage", &dlg_battle_start::txt_stage, eng::reflect::Bind("txt_stage"))
        .Field("txt_cost", &dlg_battle_start::txt_cost, eng::reflect::Bind("txt_cost"))
        .Field("txt_grade", &dlg_battle_start::txt_grade, eng::reflect::Bind("txt_grade"))
        .Field("btn_start", &dlg_battle_start::btn_start, eng::reflect::Bind("btn_start"));
}

void dlg_battle_start::RegisterType() {
    eng::reflect::Registry::Register<dlg_battle_start>(kDialogName);
}

void dlg_battle_start::SetData(const StageGroupView& view, std::function<void()> onStart) {
    mapId_ = view.mapId;
    stageId_ = view.group ? view.group->stage_id : view.stageId;
    grade_ = static_cast<int>(view.treasureGrade);
    cost_ = view.cost;
    Show(std::move(onStart));
}

void dlg_battle_start::SetData(int mapId, int stageId, int grade, std::function<void()> onStart) {
    mapId_ = mapId;
    stageId_ = stageId;
    grade_ = grade;
    cost_ = -1;
    try {
        const StageGroupProgress stage(GameContext::MasterDatabase(), mapId, stageId,
                                       GameDefine::MapType::Story);
        cost_ = stage.GetTicketCost();
    } catch (const std::invalid_argument&) {
        GameContext::Log()->warn("dlg_battle_start: no stage {}-{}", mapId, stageId);
    }
    Show(std::move(onStart));
}

void dlg_battle_start::Show(std::function<void()> onStart) {
    Dialogs::WireCloseButton(*this);
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_stage.get(),
                          std::to_string(mapId_) + "-" + std::to_string(stageId_));
    Util::UiUtil::SetText(txt_cost.get(), cost_ >= 0 ? std::to_string(cost_) : std::string());
    Util::UiUtil::SetText(txt_grade.get(), std::to_string(grade_));
    Util::UiUtil::SetOnClick(btn_start.get(), [start = std::move(onStart)] {
        if (start) start();
    });
}

}  // namespace Brevik
