#pragma once
// dlg_tutorial_talk: the tutorial's talk lines, one after the other, typed out next to a
// character illustration. A tap on the talk box finishes a line being typed (or about to
// be), and on a complete line (the touch mark shown) moves to the next; after the last the
// illustration slides out and the end call-back runs. The call-back runs exactly once
// however the dialog closes (a close from outside included), and with no lines the outro
// runs at once. Everything moves on real time, so it plays while the game is stopped.
// Typing steps by whole characters (UTF-8 sequences are never split).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tutorial_step.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_tutorial_talk : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_tutorial_talk";
    static constexpr float kLineWait = 0.5f;     // before a line starts
    static constexpr float kLineSeconds = 0.5f;  // a whole line takes this long
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kSlideDistance = 300;

    static void Reflect(eng::reflect::TypeBuilder<dlg_tutorial_talk>& t);
    static void RegisterType();

    void Awake() override;
    void OnDestroy() override;

    void SetData(std::vector<TutorialStep> lines, std::function<void()> onEnd);
    void OnClickTalkbox();
    void OnClickBackButton() override;

    // What the box shows (tests, scripted play).
    std::string ShownText() const;
    bool IsLineComplete() const;
    bool IsFinished() const { return finished; }
    int LinesLeft() const { return static_cast<int>(lines.size()); }
    eng::ui::Button* BoxTouch() const { return boxTouch.get(); }

    // The text split into whole UTF-8 characters (a broken sequence counts byte by byte).
    static std::vector<std::string_view> Characters(std::string_view text);

  private:
    void Intro();
    void ShowNextLine();
    eng::Routine TypeRoutine(std::string message);
    void Advance();
    void Outro();
    void End();
    void SetTouchMark(bool shown);

    eng::Ref<eng::ui::Image> illustImage;
    eng::Ref<eng::ui::Text> textLabel;
    eng::Ref<eng::ui::Image> touchMark;
    eng::Ref<eng::ui::Button> boxTouch;

    std::vector<TutorialStep> lines;
    bool skipRequested = false;
    bool finished = false;
    std::function<void()> onEnd;
};

}  // namespace Brevik::Dialogs
