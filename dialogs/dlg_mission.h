#pragma once
// dlg_mission: the player's missions in a recycled list (the dialog is its data source):
// every one-time mission waiting to be claimed, the first unfinished one, then the repeat
// missions. A row's claim button works once its mission is complete.
// - A claim is one save: a one-time mission is recorded complete and its rewards granted, a
//   repeat mission is cleared (the excess carried over, the goal raised), stored and
//   granted, and the player data is written once, before the reward popup opens. So a crash
//   never grants a repeat claim twice, and a one-time mission without rewards is stored
//   complete at once.
// - A one-time mission found completed already: "SYSTEM ERROR", nothing granted.
// dlg_mission_item: one row (a recycled cell of the list).
#include <optional>
#include <vector>

#include "dialogs/row_list_dialog.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "player/mission_progress.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_mission;

class dlg_mission_item : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_mission_item>& t);

    void SetData(dlg_mission* owner, const MissionProgress& mission);
    const std::optional<MissionProgress>& Data() const { return data; }
    // What a tap on the claim button does.
    void Claim();

  private:
    void ClaimRepeat(std::vector<RewardItem> rewards);
    void ClaimOnce(std::vector<RewardItem> rewards);

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::GameObject> reward_root;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Text> txt_progresscount;
    eng::Ref<eng::ui::Slider> slider;
    eng::Ref<eng::ui::Button> mainbutton;
    eng::Ref<eng::ui::Text> txt_get;
    bool isBound = false;
    std::optional<MissionProgress> data;
    eng::Ref<dlg_mission> owner;
};

class dlg_mission : public RowListDialog {
  public:
    static constexpr const char* kDialogName = "dlg_mission";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_mission_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_mission>& t);
    static void RegisterType();

    void SetData();
    // After a one-time claim: the list again from the player data, from its start.
    void RemoveMe(dlg_mission_item* row);

    const std::vector<MissionProgress>& ItemList() const { return itemList; }

  private:
    void BuildMissionList();
    int RowCount() const override;
    void FillRow(eng::ui::ListViewCell& cell, int dataIndex) override;

    eng::Ref<eng::ui::Text> txt_desc;
    std::vector<MissionProgress> itemList;
};

}  // namespace Brevik::Dialogs
