#pragma once
// dlg_battle_start: a story stage before it starts: the stage, its soul rate, its entry
// cost and the treasure grade reached (one icon of treasureIcons, none for grade 0, no icon
// for a grade beyond them); btn_start hands the start to the opener, btn_close closes. A
// stage the master data lacks shows no cost.
#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

struct StageGroupView;

class dlg_battle_start : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_battle_start";
    static void Reflect(eng::reflect::TypeBuilder<dlg_battle_start>& t);
    static void RegisterType();

    void SetData(const StageGroupView& view, std::function<void()> onStart);
    void SetData(int mapId, int stageId, int grade, std::function<void()> onStart);

    int MapId() const { return mapId_; }
    int StageId() const { return stageId_; }
    int Grade() const { return grade_; }
    int Cost() const { return cost_; }
    eng::ui::Button* StartButton() const { return btn_start.get(); }

  private:
    void Show(std::function<void()> onStart);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_start;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txtcost;
    eng::Ref<eng::ui::Text> static_txt_battle_start;
    eng::Ref<eng::ui::Text> soul_rate;
    eng::Ref<eng::ui::Text> treasureinfo;
    eng::Ref<eng::ui::Text> txt_stage;
    eng::Ref<eng::GameObject> treasureIcons;
    int mapId_ = 0, stageId_ = 0, grade_ = 0, cost_ = -1;
};

}  // namespace Brevik
