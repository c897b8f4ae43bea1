#pragma once
// pnl_pause: the battle's pause overlay. Show (ignored while open) fades it in over 0.2 s of
// real time, stops game time with the "pause" request and covers the board with "PAUSE";
// from 0.2 s after opening the back key resumes (not over a dialog, the network overlay or
// an ended game). Hide (continue; ignored while closing) removes the request at once, hides
// the cover and fades out over 0.2 s of real time. Options open dlg_option_simple; give up
// asks ASK_GIVE_UP and on yes goes to the main scene, recording nothing.
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/tween/tweener.h"

namespace eng::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace eng::ui

namespace Brevik {

class pnl_board_lock;

class pnl_pause : public eng::MonoBehaviour {
  public:
    static constexpr const char* kTimeScaleRequest = "pause";

    static void Reflect(eng::reflect::TypeBuilder<pnl_pause>& t);
    static void RegisterType();

    void Awake() override;
    void OnDestroy() override;
    void SetBoardLock(pnl_board_lock* lock);

    void Show();
    void Hide();
    bool CloseFlag() const { return closeFlag_; }
    float Alpha() const;

    eng::ui::Button* ContinueButton() const { return btnContinue.get(); }
    eng::ui::Button* OptionButton() const { return btnOption.get(); }
    eng::ui::Button* GiveUpButton() const { return btn_giveup.get(); }

  private:
    void BindParts();
    void SetButtons(bool interactable);
    void Fade(float from, float to);
    static eng::Routine WatchBackKey(eng::Ref<pnl_pause> self);
    static eng::Routine HideRoutine(eng::Ref<pnl_pause> self);

    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Button> btnContinue;
    eng::Ref<eng::ui::Text> txt_continue;
    eng::Ref<eng::ui::Button> btnOption;
    eng::Ref<eng::ui::Text> txtOption;
    eng::Ref<eng::ui::Button> btn_giveup;
    eng::Ref<eng::ui::Text> txt_giveup;
    eng::Ref<eng::ui::CanvasGroup> group_;
    eng::Ref<pnl_board_lock> boardLock_;
    eng::tween::Tweener fade_;
    bool closeFlag_ = false;
    bool bound_ = false;
};

}  // namespace Brevik
