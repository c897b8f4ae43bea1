#pragma once
// dlg_battle_start: a story stage before it starts, in its first form: the stage
// ("{map}-{stage}"), its ticket cost and the treasure grade reached; its start button runs
// the start call-back, its close button closes it. A stage the master data lacks shows no
// cost.
#include <functional>
#include <string>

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

    eng::Ref<eng::ui::Text> txt_stage;
    eng::Ref<eng::ui::Text> txt_cost;
    eng::Ref<eng::ui::Text> txt_grade;
    eng::Ref<eng::ui::Button> btn_start;
    int mapId_ = 0, stageId_ = 0, grade_ = 0, cost_ = -1;
};

}  // namespace Brevik
