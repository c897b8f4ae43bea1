#pragma once
// dlg_login_bonus: the days of a login calendar, the received ones stamped. In claim mode
// it grants today's rewards when it is filled (inside the caller's save scope, when there
// is one), stamps today in an animation on real time and then shows the reward popup; its
// close button (and so the back key) works after 3 s, the mask at any time. In view mode
// it grants nothing and closes at once.
// - A calendar index without a row: the default title, no days, nothing granted (logged).
// dlg_login_bonus_item: one day.
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "player/login_bonus_state.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class CanvasGroup;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_login_bonus_item : public eng::MonoBehaviour {
  public:
    static constexpr float kStampDelay = 1.0f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kScaleSeconds = 0.8f;
    static constexpr float kPopupDelay = 0.5f;
    static void Reflect(eng::reflect::TypeBuilder<dlg_login_bonus_item>& t);

    void SetData(const LoginBonusEntry& entry, int dayNumber, int currentDay, int claim);
    bool IsStamping() const { return stamping_; }

  private:
    eng::Routine StampRoutine(std::vector<RewardItem> rewards);

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> day;
    eng::Ref<eng::ui::Image> background;
    eng::Ref<eng::ui::CanvasGroup> getmark;
    eng::Ref<eng::ui::Text> txt_get;
    eng::Ref<eng::GameObject> clearframe;
    eng::Ref<eng::GameObject> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    bool stamping_ = false;
};

class dlg_login_bonus : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_login_bonus";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_login_bonus_item";
    static constexpr float kUnlockSeconds = 3.0f;
    static void Reflect(eng::reflect::TypeBuilder<dlg_login_bonus>& t);
    static void RegisterType();

    // `claim` 1: claim mode (today's rewards granted), 0: view mode.
    void SetData(int calendarIndex, int currentDay, int claim);
    int Map() const { return map_; }
    int Day() const { return day_; }
    bool Flag() const { return claim_ == 1; }
    // The rewards granted by this fill (claim mode).
    const std::vector<RewardItem>& Granted() const { return granted_; }

  private:
    eng::Routine UnlockCloseRoutine();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::GridLayoutGroup> grid;
    int map_ = 0;
    int day_ = 0;
    int claim_ = 0;
    std::vector<RewardItem> granted_;
};

}  // namespace Brevik::Dialogs
