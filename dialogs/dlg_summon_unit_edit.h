#pragma once
// dlg_summon_unit_edit: the team carousel of the team editor, one page per team (the
// selected page is the current team). A page shows MAX_TEAM_NUMBER slot cells made once from
// its cell template; a tap on a cell goes out on OnClick, a long press on OnHold. A slot
// whose uid no owned monster has is drawn empty. Frame-loop only.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ui/carousel.h"
#include "foundation/ui/carousel_cell.h"
#include "foundation/ui/scroll_view_context.h"
#include "foundation/ui/unit_team_ref.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class ListView;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
class UnitSlotList;
}  // namespace Brevik

namespace Brevik::Util {
class AnimationClipPlayer;
}

namespace Brevik::SummonUnitEdit {

class dlg_summon_unit_edit_item;
class dlg_summon_unit_edit_child_item;

// What the carousel shares with its pages: the slot taps and long presses.
class SummonUnitEditModel : public Common::ScrollViewContext<Util::UnitTeamRef> {
  public:
    eng::rx::Subject<dlg_summon_unit_edit_child_item*> SlotClicked;
    eng::rx::Subject<dlg_summon_unit_edit_child_item*> SlotHeld;
};

// One slot of a team page: a monster's icon and cost, or the empty look.
class dlg_summon_unit_edit_child_item : public eng::Behaviour {
  public:
    dlg_summon_unit_edit_child_item() = default;
    // A copy has its own long-press stream.
    dlg_summon_unit_edit_child_item(const dlg_summon_unit_edit_child_item& other);

    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_child_item>& t);
    void Awake() override;

    void SetData(dlg_summon_unit_edit_item* parent, std::shared_ptr<MonsterSaveEntry> monster);
    void SetMonster(std::shared_ptr<MonsterSaveEntry> monster);
    void SetEmpty();

    dlg_summon_unit_edit_item* Parent() const { return parent_.get(); }
    const std::shared_ptr<MonsterSaveEntry>& Monster() const { return monster_; }
    eng::rx::Observable<eng::rx::Unit> OnLongClick() const { return onLongClick_; }
    eng::ui::Button* GetButton() const { return _button.get(); }
    // Whether the press now ending was a long one (its tap does nothing).
    bool EndsLongPress() const;

  private:
    void HookLongPress();

    eng::Ref<eng::ui::Button> _button;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> valueText;
    eng::Ref<eng::GameObject> costRoot;
    eng::Ref<eng::GameObject> _empty;
    eng::Ref<dlg_summon_unit_edit_item> parent_;
    std::shared_ptr<MonsterSaveEntry> monster_;
    eng::rx::Subject<eng::rx::Unit> onLongClick_;
    bool hooked_ = false;
};

// One team page.
class dlg_summon_unit_edit_item
    : public Common::CarouselCell<Util::UnitTeamRef, SummonUnitEditModel> {
  public:
    dlg_summon_unit_edit_item() = default;
    dlg_summon_unit_edit_item(const dlg_summon_unit_edit_item& other);

    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_item>& t);

    void UpdateContent(const Util::UnitTeamRef& item) override;
    void UpdatePosition(float position) override;
    void UpdateView();

    UnitSlotList* Team() const { return team_ ? team_->Team : nullptr; }
    const std::vector<eng::Ref<dlg_summon_unit_edit_child_item>>& Slots() const { return slots_; }

  private:
    eng::Ref<Util::AnimationClipPlayer> _animation;
    eng::Ref<eng::GameObject> _itemView;
    eng::Ref<eng::Transform> item_root;
    std::optional<Util::UnitTeamRef> team_;
    std::vector<eng::Ref<dlg_summon_unit_edit_child_item>> slots_;
    std::vector<eng::rx::Subscription> slotSubscriptions_;
};

class dlg_summon_unit_edit
    : public Common::Carousel<Util::UnitTeamRef, dlg_summon_unit_edit_item, SummonUnitEditModel> {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit>& t);
    static void RegisterTypes();

    void Awake() override;
    // One page per team in list order; the page of `currentTeam` selected (the first when no
    // team has that number).
    void Initialize(int currentTeam, std::vector<UnitSlotList>& teams);

    eng::rx::Observable<dlg_summon_unit_edit_child_item*> OnClick() {
        return Context().SlotClicked;
    }
    eng::rx::Observable<dlg_summon_unit_edit_child_item*> OnHold() { return Context().SlotHeld; }

  private:
    void ApplyTemplateFields();

    eng::Ref<eng::GameObject> _cellBase;
    eng::Ref<eng::ui::Button> _prevButton;
    eng::Ref<eng::ui::Button> _nextButton;
    eng::Ref<eng::ui::ListView> _scroller;
    float _scrollDuration = 0.3f;
    bool applied_ = false;
};

}  // namespace Brevik::SummonUnitEdit
