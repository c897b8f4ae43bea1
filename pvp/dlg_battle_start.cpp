/*
 * Shows a story stage before it starts. Both SetData overloads store the map, stage, grade and
 * cost and then pass the start callback to Show, which fills the widgets from those members, so
 * they must be set before Show runs. The cost comes ready in the view or is worked out from the
 * master data.
 */
#include "pvp/dlg_battle_start.h"

#include <stdexcept>
#include <utility>

#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/stage_list_cells.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

// The paths are relative to this dialog's transform and must match the layout. treasureIcons is
// not among them: Show looks it up by name.
void dlg_battle_start::Reflect(eng::reflect::TypeBuilder<dlg_battle_start>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_battle_start::btn_close, Bind("btn_close"))
        .Field("btn_start", &dlg_battle_start::btn_start, Bind("btn_start"))
        .Field("title", &dlg_battle_start::title, Bind("title"))
        .Field("txtcost", &dlg_battle_start::txtcost, Bind("btn_start/txtcost"))
        .Field("static_txt_battle_start", &dlg_battle_start::static_txt_battle_start,
               Bind("btn_start/static_txt_battle_start"))
        .Field("soul_rate", &dlg_battle_start::soul_rate, Bind("soul_rate"))
        .Field("treasureinfo", &dlg_battle_start::treasureinfo, Bind("treasureinfo"))
        .Field("txt_stage", &dlg_battle_start::txt_stage, Bind("txt_stage"));
}

void dlg_battle_start::RegisterType() {
    eng::reflect::Registry::Register<dlg_battle_start>(kDialogName);
}

// A view without a group falls back to its own stageId. The cost is taken over as it is, so a
// negative one shows as blank.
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
    // -1 stands for an unknown cost. It is set before the try, so it stays when StageGroupProgress
    // throws invalid_argument for a stage that is not in the data; the dialog still opens, with a
    // blank cost.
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

// BindComponents has to come first, because the text and click calls below work on the references
// it fills. A map that is not found shows a soul rate of 0.
void dlg_battle_start::Show(std::function<void()> onStart) {
    Util::UiBinder::BindComponents(*this);
    if (auto* t = transform()->Find("treasureIcons"))
        treasureIcons = eng::Ref<eng::GameObject>(t->gameObject());
    const auto map = GameContext::MasterDatabase().GetMap(mapId_, GameDefine::MapKind::Story);
    UiUtil::SetText(title.get(), TextKey::DLG_BATTLE_START_TITLE);
    UiUtil::SetText(soul_rate.get(), TextKey::BATTLE_SOUL_RATE, map ? map->SoulRate : 0);
    UiUtil::SetText(treasureinfo.get(), TextKey::TREASURE_GET_INFO);
    UiUtil::SetText(static_txt_battle_start.get(), TextKey::BATTLE_START);
    // 0 is a real cost and prints "0"; a negative value gives an empty text.
    UiUtil::SetText(txtcost.get(), cost_ >= 0 ? std::to_string(cost_) : std::string());
    UiUtil::SetText(txt_stage.get(), TextKey::STAGE_FORMAT, mapId_, stageId_);
    if (auto* icons = treasureIcons.get()) {
        auto* t = icons->transform();
        // Every icon is hidden first, so a second Show leaves no icon of an earlier grade. Grades
        // count from 1 and children from 0: grade 3 turns on child 2, grade 0 turns on none, and
        // grade 4 with three icons only logs.
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
        if (grade_ > 0 && grade_ <= t->childCount())
            t->GetChild(grade_ - 1)->gameObject()->SetActive(true);
        else if (grade_ > 0)
            GameContext::Log()->warn("dlg_battle_start: grade {} has no icon", grade_);
    }
    eng::Ref<dlg_battle_start> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    // The click runs the callback and nothing else; the dialog does not close itself here. An
    // empty callback makes the button do nothing.
    UiUtil::SetOnClick(btn_start.get(), [start = std::move(onStart)] {
        if (start) start();
    });
}

}  // namespace Brevik
