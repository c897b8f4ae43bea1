#pragma once
// A monster's skills: the active-skill row (its detail button opens dlg_monster_skill_info),
// the passive row, and two preview popups in which the monster's skeleton plays a skill
// again and again: 1 s idle, then the skill, on real time, so it plays while the game is
// paused. dlg_monster_spine previews a monster by its default skill. Data that is missing
// (no skeleton, or a skill animation the skeleton lacks) shows no preview, logged; the
// spinner is hidden then.
#include <optional>
#include <string>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "player/owned_monster.h"

namespace eng::skel {
class SkeletonGraphic;
}
namespace eng::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterPassiveSkill;
}

namespace Brevik::Dialogs {

class dlg_monster_skill_info_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_skill_info_item>& t);
    void SetData(const OwnedMonster& monster, const std::string& skillId, bool locked,
                 int unlockEvolution);

  private:
    eng::Ref<eng::ui::CanvasGroup> iconRoot;
    eng::Ref<eng::ui::Text> static_skill1;
    eng::Ref<eng::ui::Button> btn_skill1_info;
    eng::Ref<eng::ui::Text> txt_skill1_info;
    eng::Ref<eng::ui::Text> title;
};

class dlg_monster_passive_info_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_passive_info_item>& t);
    void SetData(const MonsterPassiveSkill& passive, bool locked, int requiredEvolution);

  private:
    eng::Ref<eng::ui::CanvasGroup> iconRoot;
    eng::Ref<eng::ui::Text> static_passive;
    eng::Ref<eng::ui::Text> title;
};

// What the two popups share: the widgets, the preview routines and the real-time step.
class MonsterPreviewDialog : public Core::Dialog::DialogBase {
  public:
    static constexpr float kSpinnerDelay = 0.2f;
    static constexpr float kIdleSeconds = 1.0f;
    static void Reflect(eng::reflect::TypeBuilder<MonsterPreviewDialog>& t);

    void Update() override;
    // Whether a preview is running (the skeleton shown and looping).
    bool PreviewRunning() const { return previewRunning_; }

  protected:
    void BindCommon();
    void StartPreview(const std::string& animation, bool skillFirst);

    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> button_ok;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::skel::SkeletonGraphic> spine;
    eng::Ref<eng::ui::Image> loading;
    std::optional<OwnedMonster> monster;

  private:
    eng::Routine LoadPreview(std::string animation, bool skillFirst);
    eng::Routine PlayPreviewLoop(std::string animation);
    void StopSpinner();

    bool previewRunning_ = false;
};

class dlg_monster_skill_info : public MonsterPreviewDialog {
  public:
    static constexpr const char* kDialogName = "dlg_monster_skill_info";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_skill_info>& t);
    static void RegisterType();

    void SetData(const OwnedMonster& shown, const std::string& skillId);
};

class dlg_monster_spine : public MonsterPreviewDialog {
  public:
    static constexpr const char* kDialogName = "dlg_monster_spine";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_spine>& t);
    static void RegisterType();

    void SetData(const OwnedMonster& shown);
};

}  // namespace Brevik::Dialogs
