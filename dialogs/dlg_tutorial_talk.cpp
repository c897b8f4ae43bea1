/*
 * Plays a queue of lines as a chain of steps: SetData stores them and starts Intro, ShowNextLine
 * takes one off the front, TypeRoutine types it, and Advance goes on to the next line or to Outro.
 * The touch mark doubles as the state of the current line, so a tap reads it to choose between
 * skipping and advancing. The finished flag blocks taps and new lines from the outro on, and End
 * gives up the call-back before running it.
 */
#include "dialogs/dlg_tutorial_talk.h"

#include <algorithm>
#include <memory>

#include "foundation/util/ui_binder.h"
#include "foundation/util/utf8_characters.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/tween/dotween.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_tutorial_talk::Reflect(eng::reflect::TypeBuilder<dlg_tutorial_talk>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("illustImage", &dlg_tutorial_talk::illustImage, Bind("illustImage"))
        .Field("textLabel", &dlg_tutorial_talk::textLabel, Bind("textLabel"))
        .Field("touchMark", &dlg_tutorial_talk::touchMark, Bind("touchMark"))
        .Field("boxTouch", &dlg_tutorial_talk::boxTouch, Bind("boxTouch"));
}

void dlg_tutorial_talk::RegisterType() {
    eng::reflect::Registry::Register<dlg_tutorial_talk>(kDialogName);
}

std::vector<std::string_view> dlg_tutorial_talk::Characters(std::string_view text) {
    return Util::Utf8Characters(text);
}

void dlg_tutorial_talk::Awake() {
    aniType = AniType::NONE;
    outSideClose = false;  // a tap beside the box is no answer
}

void dlg_tutorial_talk::OnDestroy() {
    if (illustImage) illustImage->SetSprite(nullptr);
    End();  // destroyed without a close: the runner must not wait for good
    DialogBase::OnDestroy();
}

void dlg_tutorial_talk::SetData(std::vector<TutorialStep> given, std::function<void()> end) {
    Util::UiBinder::BindComponents(*this);
    onEnd = std::move(end);
    // However it closes (the scene mover closes every dialog), the runner hears of it once.
    eng::Ref<dlg_tutorial_talk> self(this);
    AddOnClose([self] {
        if (self) self->End();
    });
    lines = std::move(given);
    // A mark left on by the layout would count as a complete line, and a tap during the intro
    // would then advance instead of asking for a skip.
    SetTouchMark(false);
    if (boxTouch) {
        boxTouch->onClick().AddListener([self] {
            if (self) self->OnClickTalkbox();
        });
    }
    Intro();
}

void dlg_tutorial_talk::SetTouchMark(bool shown) {
    if (touchMark) touchMark->gameObject()->SetActive(shown);
}

bool dlg_tutorial_talk::IsLineComplete() const {
    return touchMark && touchMark->gameObject()->activeSelf();
}

std::string dlg_tutorial_talk::ShownText() const {
    return textLabel ? textLabel->text() : std::string();
}

void dlg_tutorial_talk::Intro() {
    if (textLabel) textLabel->SetText("");
    if (lines.empty()) {
        Outro();
        return;
    }
    if (!illustImage) {
        ShowNextLine();
        return;
    }
    eng::Transform& illust = *illustImage->transform();
    // Starts 300 units to the side and fades in while sliding to its place; the end of the slide,
    // not of the fade, starts the first line.
    illust.SetLocalPosition({kSlideDistance, 0, 0});
    eng::tween::DOFade(*illustImage, 1.0f, kSlideSeconds).SetUpdate(true);
    eng::Ref<dlg_tutorial_talk> self(this);
    eng::tween::DOLocalMove(illust, {0, 0, 0}, kSlideSeconds).SetUpdate(true).OnComplete([self] {
        if (self) self->ShowNextLine();
    });
}

void dlg_tutorial_talk::ShowNextLine() {
    // The intro's slide can end after the dialog was closed from outside; finished keeps a line
    // from starting then.
    if (lines.empty() || finished) return;
    SetTouchMark(false);
    const std::string message = lines.front().GetMessage();
    lines.erase(lines.begin());
    StartCoroutine(TypeRoutine(message));
}

// The message is taken by value so that it lives in the coroutine, since ShowNextLine's own string
// is gone once the first wait suspends. The dialog can be destroyed during a wait, so self is
// checked after each one before a member is touched.
eng::Routine dlg_tutorial_talk::TypeRoutine(std::string message) {
    eng::Ref<dlg_tutorial_talk> self(this);
    if (textLabel) textLabel->SetText("");
    co_await eng::WaitForSecondsRealtime(kLineWait);
    if (!self) co_return;
    const auto characters = Characters(message);
    // Ten characters give 0.05 s each. An empty line gets 0, which avoids a division by zero, and
    // the loop below is not entered.
    const float perCharacter =
        characters.empty() ? 0 : kLineSeconds / static_cast<float>(characters.size());
    std::string shown;
    for (const auto character : characters) {
        if (!self) co_return;
        // A tap during the intro or the wait before the line is still pending here, so the whole
        // line appears at its first character.
        if (self->skipRequested) {
            self->skipRequested = false;
            if (self->textLabel) self->textLabel->SetText(message);
            break;
        }
        shown.append(character);
        if (self->textLabel) self->textLabel->SetText(shown);
        co_await eng::WaitForSecondsRealtime(perCharacter);  // at least a frame
    }
    if (!self) co_return;
    // A tap during the wait after the last character is not read by the loop; left set, it would
    // skip the typing of the next line.
    self->skipRequested = false;
    self->SetTouchMark(true);
}

void dlg_tutorial_talk::OnClickTalkbox() {
    if (finished) return;
    if (IsLineComplete())
        Advance();
    else
        skipRequested = true;
}

// The back key counts as a tap on the box and does not close the dialog, so the talk cannot be
// left early with it.
void dlg_tutorial_talk::OnClickBackButton() {
    if (isClosing) return;
    OnClickTalkbox();
}

void dlg_tutorial_talk::Advance() {
    if (!lines.empty()) {
        ShowNextLine();
        return;
    }
    Outro();
}

void dlg_tutorial_talk::Outro() {
    // Set before the slide starts, so a tap during it cannot run the outro a second time.
    finished = true;
    SetTouchMark(false);
    eng::Ref<dlg_tutorial_talk> self(this);
    auto close = [self] {
        if (!self) return;
        // The call-back runs before the close begins; the End registered with AddOnClose then
        // finds nothing left to call.
        self->End();
        self->Close(false);
    };
    if (!illustImage) {
        close();
        return;
    }
    eng::tween::DOFade(*illustImage, 0.0f, kSlideSeconds).SetUpdate(true);
    eng::tween::DOLocalMove(*illustImage->transform(), {kSlideDistance, 0, 0}, kSlideSeconds)
        .SetUpdate(true)
        .OnComplete(close);
}

void dlg_tutorial_talk::End() {
    finished = true;
    // onEnd is emptied before the call, so a call-back that closes or destroys this dialog can
    // come back into End without running twice.
    if (auto cb = std::exchange(onEnd, nullptr)) cb();
}

}  // namespace Brevik::Dialogs
