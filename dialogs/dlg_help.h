#pragma once
// dlg_help: the help pages of one topic as a swiped book with arrows (none with fewer than
// two pages), opened at a start page; the page text is the player's language, English where
// that column is empty. dlg_credits: the credits box. Both only display.
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "player/help_entry.h"

namespace eng {
class RectTransform;
}
namespace eng::ui {
class Button;
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace eng::ui
namespace Brevik::Util {
class ScrollSnap;
}

namespace Brevik::Dialogs {

class dlg_help_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_help_item>& t);
    void SetData(const HelpEntry& entry);

  private:
    eng::Ref<eng::ui::Text> desc;
    bool bound_ = false;
};

class dlg_help : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_help";
    static constexpr const char* kPagePath = "Dialog/UGUI/dlg_help_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_help>& t);
    static void RegisterType();

    void SetData(GameDefine::HelpKind topic, int startPage = 0);
    void UpdateArrows(int page);
    const std::vector<HelpEntry>& Pages() const { return pages; }

  private:
    eng::Routine SkipToPageRoutine(int page);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<Util::ScrollSnap> snap;
    eng::Ref<eng::ui::GridLayoutGroup> contentRoot;
    eng::Ref<eng::ui::Button> right;
    eng::Ref<eng::ui::Button> left;
    std::vector<HelpEntry> pages;
    int releaseListener_ = -1;
};

class dlg_credits : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_credits";
    static void Reflect(eng::reflect::TypeBuilder<dlg_credits>& t);
    static void RegisterType();

    void SetData();

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> button_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> text;
};

}  // namespace Brevik::Dialogs
