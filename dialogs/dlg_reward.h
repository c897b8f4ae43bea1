#pragma once
// dlg_reward: what has just arrived (the opener granted and saved it first). Rows of icon
// and "x<count>" under `grid`, a message, an optional countdown on real time that closes
// it, and an optional 1.5 s lock of both buttons (the mask still closes it). It never
// reads or writes the save.
// dlg_reward_info: what can be won, with a title (the default title when none) and a
// description; no countdown, no lock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "player/reward_item.h"

namespace eng::ui {
class Button;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_reward_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_reward_item>& t);
    void SetData(const RewardItem& reward);

  private:
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Image> icon;
};

class dlg_reward_info_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_reward_info_item>& t);
    void SetData(const RewardItem& reward);

  private:
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Image> icon;
};

class dlg_reward : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_reward";
    static constexpr float kLockSeconds = 1.5f;
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_reward_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_reward>& t);
    static void RegisterType();

    void SetData(std::vector<RewardItem> rewards, GameDefine::TextKey text, int autoCloseSeconds,
                 int lock);
    void SetData(std::vector<RewardItem> rewards, std::string_view text, int autoCloseSeconds,
                 int lock);
    void SetData(const RewardItem& reward, std::string_view text);

    const std::vector<RewardItem>& Rewards() const { return rewards_; }
    // The key of the message when it was given by key.
    GameDefine::TextKey Title() const { return title_.value_or(GameDefine::TextKey{}); }

  private:
    eng::Routine AutoCloseRoutine(float seconds);
    eng::Routine LockButtonsRoutine();
    void SetButtonsInteractable(bool value);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_autoclose;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::GridLayoutGroup> grid;
    std::vector<RewardItem> rewards_;
    std::optional<GameDefine::TextKey> title_;
};

class dlg_reward_info : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_reward_info";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_reward_info_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_reward_info>& t);
    static void RegisterType();

    void SetData(const std::vector<RewardItem>& rewards, std::string_view description,
                 std::string_view titleText);

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::GridLayoutGroup> grid;
};

}  // namespace Brevik::Dialogs
