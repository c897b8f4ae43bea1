#pragma once
// dlg_dungeon_ready: asks whether to challenge a dungeon stage. It names the stage by its map
// id, shows the (empty) board area of the opponent and answers yes or no to a call-back.
// Either answer disables both buttons, calls the call-back once and closes (with the close
// animation when asked); the back key answers no and closes with the animation; a tap on
// the mask does nothing; coming back from an app pause presses btn_close (answers no).
// It starts no battle.
#include <functional>
#include <string_view>

#include "data/pvp_history_entry.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/dungeon_map_state.h"

namespace eng::ui {
class Button;
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_dungeon_ready : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_dungeon_ready";
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ready>& t);
    static void RegisterType();

    void Init(const DungeonMapState& stage, const PvpHistoryEntry& opponent,
              std::function<void(bool)> answer, bool closeAnimation = true);
    void SetTitle(std::string_view text);

    void OnMaskClicked() override {}
    void OnClickBackButton() override;
    void OnBackButtonClickForAndroid() override;
    void OnApplicationPause(bool paused) override;

    eng::ui::Button* button_yes_() const { return button_yes.get(); }
    eng::ui::Button* button_no_() const { return button_no.get(); }

  private:
    void Answer(bool value, bool withAnimation);

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_yes;
    eng::Ref<eng::ui::Text> txt_no;
    eng::Ref<eng::ui::Text> txt_board;
    eng::Ref<eng::ui::Button> button_yes;
    eng::Ref<eng::ui::Button> button_no;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::ScrollRect> board_scroll;
    eng::Ref<eng::ui::GridLayoutGroup> board_scroll_grid;

    std::function<void(bool)> answer_;
    bool closeAnimation_ = true;
    bool answered_ = false;
};

}  // namespace Brevik
