#pragma once
// pnl_board_lock: the banner over the merge board. SetData(title) shows a plain caption
// (the pause panel's "PAUSE"); SetData(mode, onClose, autoClose, seconds) a result banner
// (mode 1 a win, else a loss) with the help button, the continue button and, when asked, an
// automatic close after a countdown. The countdown counts real time sped up by the game's
// speed (the time scale clamped to 1..3), so it runs on while the game is paused. A close
// (continue, Hide, the countdown) plays "hide", deactivates the banner and then runs the
// on-close action; a second close while one runs does nothing. The animator (when there is
// one) runs on unscaled time.
#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace eng::ui

namespace Brevik {

class pnl_board_lock : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<pnl_board_lock>& t);
    static void RegisterType();

    void SetData(const std::string& title);
    void SetData(int mode, std::function<void()> onClose, bool autoClose, float seconds);
    void Hide();
    void StartAutoClose(float seconds);
    void CloseButtonLock(bool locked);

    bool IsClosing() const { return closing_; }
    const std::string& LastTrigger() const { return lastTrigger_; }
    std::string Title() const;
    std::string Desc() const;
    eng::ui::Button* ContinueButton() const { return btnContinue.get(); }
    eng::ui::Button* InfoButton() const { return btnInfo.get(); }

    // The countdown's clock: real seconds times the time scale clamped to 1..3.
    static float CountdownStep(float unscaledDelta, float timeScale);

  private:
    void BindParts();
    void Trigger(const char* name);
    void OnContinue();
    static eng::Routine CountdownRoutine(eng::Ref<pnl_board_lock> self, float seconds);
    static eng::Routine CloseRoutine(eng::Ref<pnl_board_lock> self);

    eng::Ref<eng::ui::CanvasGroup> contents;
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> btnInfo;
    eng::Ref<eng::ui::Button> btnContinue;
    eng::Ref<eng::ui::Text> txtContinue;
    std::function<void()> onClose_;
    eng::Ref<eng::anim::Animator> animator_;
    bool closing_ = false;
    bool autoClose_ = true;
    bool wired_ = false;
    std::string lastTrigger_;
};

}  // namespace Brevik
