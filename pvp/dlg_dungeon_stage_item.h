#pragma once
// dlg_dungeon_stage_item: one stage row of the dungeon list (a recycled cell): the floor,
// the difficulty's rates, the opponent's battle rate, and its state against the current
// stage: cleared below it, choosable at it, locked above it. The main button asks the
// ready dialog; its yes starts no battle and only tells why none starts.
#include <memory>
#include <optional>

#include "data/pvp_history_entry.h"
#include "platform/core/ref.h"
#include "platform/protect/masked.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "player/dungeon_map_state.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_dungeon;

class dlg_dungeon_stage_item : public eng::ui::ListViewCell {
  public:
    static constexpr const char* kTemplate = "Dialog/UGUI/dlg_dungeon_stage_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon_stage_item>& t);

    // `index` from 0; `current`: the player's current dungeon stage.
    void SetData(int index, std::shared_ptr<DungeonMapState> stage, dlg_dungeon* dialog,
                 const PvpHistoryEntry& opponent, int current);

    int Index() const { return index_.Get(); }
    // None before the first SetData.
    const std::optional<PvpHistoryEntry>& Opponent() const { return opponent_; }
    eng::ui::Button* MainButton() const { return btn_main.get(); }

    // The ready dialog's answer: yes tells why no battle starts; no does nothing.
    static void OnReadyAnswer(bool yes);

  private:
    eng::Ref<eng::ui::Button> btn_main;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Text> txt_name;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> score;
    eng::Ref<eng::ui::Text> txt_battlerate;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::GameObject> result_root;
    eng::Ref<eng::GameObject> lock_root;
    eng::Ref<eng::ui::Image> background_;

    eng::Ref<dlg_dungeon> dialog_;
    eng::Masked<int> index_{0};
    std::shared_ptr<DungeonMapState> stage_;
    std::optional<PvpHistoryEntry> opponent_;
};

}  // namespace Brevik
