#include "app/main/stage_list_carousel.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/game_context.h"
#include "data/game_define.h"
#include "data/localize_manager.h"
#include "foundation/util/animation_clip_player.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/tween/tween_types.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {

using GameDefine::TextKey;

// ---- StageListCarouselItemView

void StageListCarouselItemView::Reflect(eng::reflect::TypeBuilder<StageListCarouselItemView>& t) {
    t.Field("_textTitle", &StageListCarouselItemView::_textTitle)
        .Field("_textCost", &StageListCarouselItemView::_textCost)
        .Field("_treasureIcons", &StageListCarouselItemView::_treasureIcons)
        .Field("_isLock", &StageListCarouselItemView::_isLock)
        .Field("_isClear", &StageListCarouselItemView::_isClear)
        .Field("_button", &StageListCarouselItemView::_button);
}

int StageListCarouselItemView::ShownGrade() const {
    if (!_treasureIcons) return 0;
    eng::Transform* icons = _treasureIcons->transform();
    for (int i = 0; i < std::min(3, icons->childCount()); ++i)
        if (icons->GetChild(i)->gameObject()->activeSelf()) return i + 1;
    return 0;
}

void StageListCarouselItemView::UpdateData(const StageGroupView& data,
                                           StageListCarouselContext* context) {
    data_ = data;
    context_ = context;
    Util::UiUtil::SetText(_textTitle.get(), std::to_string(data.stageId));
    if (_treasureIcons) {
        eng::Transform* icons = _treasureIcons->transform();
        const int grade = static_cast<int>(data.treasureGrade);
        for (int i = 0; i < std::min(3, icons->childCount()); ++i)
            icons->GetChild(i)->gameObject()->SetActive(grade > 0 && i == grade - 1);
    }
    if (_isLock) _isLock->SetActive(data.locked);
    if (_textTitle) _textTitle->gameObject()->SetActive(!data.locked);
    if (_isClear) _isClear->SetActive(data.cleared);
    Util::UiUtil::SetText(_textCost.get(), std::to_string(data.cost));
    if (!hooked_ && _button) {
        hooked_ = true;
        eng::Ref<StageListCarouselItemView> self(this);
        _button->onClick().AddListener([self] {
            if (self && self->context_) self->context_->OnClick.OnNext(self.get());
        });
    }
}

// ---- StageListCarouselCell

void StageListCarouselCell::Reflect(eng::reflect::TypeBuilder<StageListCarouselCell>& t) {
    t.Field("_animation", &StageListCarouselCell::_animation)
        .Field("_itemView", &StageListCarouselCell::_itemView)
        .Field("_parent", &StageListCarouselCell::_parent)
        .Field("_treasureTip", &StageListCarouselCell::_treasureTip)
        .Field("_treasureIcon", &StageListCarouselCell::_treasureIcon)
        .Field("_stageText", &StageListCarouselCell::_stageText);
}

// A copy has the template's parts (re-pointed by the clone) and no buttons of its own yet.
StageListCarouselCell::StageListCarouselCell(const StageListCarouselCell& other)
    : Common::CarouselCell<StageListCarouselItemData, StageListCarouselContext>(other),
      _animation(other._animation),
      _itemView(other._itemView),
      _parent(other._parent),
      _treasureTip(other._treasureTip),
      _treasureIcon(other._treasureIcon),
      _stageText(other._stageText) {}

void StageListCarouselCell::UpdateContent(const StageListCarouselItemData& item) {
    if (_itemView) _itemView->SetActive(false);
    const std::size_t count = item.mapView ? item.mapView->cells.size() : 0;
    while (buttons_.size() < count && _itemView && _parent) {
        eng::GameObject* made = eng::Object::Instantiate(_itemView.get(), _parent.get());
        buttons_.emplace_back(made ? made->GetComponent<StageListCarouselItemView>() : nullptr);
        if (!made) break;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        StageListCarouselItemView* view = buttons_[i].get();
        if (view == nullptr) continue;
        if (i >= count) {
            view->gameObject()->SetActive(false);
            continue;
        }
        view->gameObject()->SetName(std::to_string(item.mapId) + "_" + std::to_string(i + 1));
        view->UpdateData(item.mapView->cells[i], Context());
        view->gameObject()->SetActive(true);
    }
    if (item.treasure) {
        if (blink_.IsActive()) blink_.Kill();
        std::string tip = GameContext::LocalizeManager().GetTreasureTip(item.treasure->TreasureType);
        const bool allGraded =
            count > 0 && std::all_of(item.mapView->cells.begin(), item.mapView->cells.end(),
                                     [](const StageGroupView& v) {
                                         return v.treasureGrade != TreasureGrade::None;
                                     });
        if (allGraded && Context()) {
            const float completion = Context()->Summary.GetMapCompletion(item.mapId);
            tip += GameContext::LocalizeManager().FormatSystemText(
                TextKey::TREASURE_ACTIVATE_FORMAT, completion * 100.0f);
        }
        Util::UiUtil::SetText(_treasureTip.get(), tip);
        if (_treasureIcon) {
            _treasureIcon->SetColor(eng::Color{1, 1, 1, 1});
            blink_ = eng::tween::DOFade(*_treasureIcon, 0.0f, 0.5f)
                         .SetLoops(-1, eng::tween::LoopType::Yoyo);
        }
    } else {
        Util::UiUtil::SetText(_treasureTip.get(), "");
    }
    Util::UiUtil::SetText(_stageText.get(), "WORLD " + std::to_string(item.mapId));
}

void StageListCarouselCell::UpdatePosition(float position) {
    pageTime_ = 1.0f - position;
    if (_animation) _animation->SetNormalizedTime(pageTime_);
}

void StageListCarouselCell::OnDestroy() {
    if (blink_.IsActive()) blink_.Kill();
}

// ---- StageListCarousel

void StageListCarousel::Reflect(eng::reflect::TypeBuilder<StageListCarousel>& t) {
    t.Field("_cellBase", &StageListCarousel::_cellBase)
        .Field("_prevButton", &StageListCarousel::_prevButton)
        .Field("_nextButton", &StageListCarousel::_nextButton)
        .Field("_scroller", &StageListCarousel::_scroller)
        .Field("_scrollDuration", &StageListCarousel::_scrollDuration);
}

void StageListCarousel::RegisterTypes() {
    eng::reflect::Registry::Register<StageListCarousel>("StageListCarousel");
    eng::reflect::Registry::Register<StageListCarouselCell>("StageListCarouselCell");
    eng::reflect::Registry::Register<StageListCarouselItemView>("StageListCarouselItemView");
}

void StageListCarousel::ApplyTemplateFields() {
    if (applied_) return;
    applied_ = true;
    SetCellBase(_cellBase.get());
    SetButtons(_prevButton.get(), _nextButton.get());
    SetScroller(_scroller.get());
    SetScrollDuration(_scrollDuration);
}

void StageListCarousel::Awake() {
    ApplyTemplateFields();
}

void StageListCarousel::Initialize(const std::vector<MasterRow<AutoGenerated::DB::MapMaster>>& maps,
                                   int currentMap) {
    ApplyTemplateFields();
    Common::Carousel<StageListCarouselItemData, StageListCarouselCell,
                     StageListCarouselContext>::Initialize();
    auto& manager = GameContext::UserDataManager();
    const UserData& user = manager.GetUserData();
    {
        TreasureProgressSummary::Records records;
        for (const auto& t : user.GetTreasureProgressList()) records.push_back(t);
        Context().Summary = TreasureProgressSummary(records);
    }
    const auto& database = GameContext::MasterDatabase();
    // One page per listed map (duplicates too), built as the whole story would be.
    const StageListCells all = BuildStageListCells(
        database, user.GetLastMap(), manager.GetLastStage(),
        [&user](int mapId) -> const TreasureProgress* {
            for (const auto& t : user.GetTreasureProgressList())
                if (t && t->GetMapId() == mapId) return t.get();
            return nullptr;  // no record: every stage at None
        });
    std::vector<StageListCarouselItemData> items;
    int selected = -1;
    for (const auto& map : maps) {
        if (!map) continue;
        for (const auto& item : all.items)
            if (item.mapId == map->MapId) {
                if (selected < 0 && item.mapId == currentMap)
                    selected = static_cast<int>(items.size());
                items.push_back(item);
                break;
            }
    }
    gameObject()->SetActive(true);
    UpdateData(std::move(items), selected < 0 ? 0 : selected, false);
}

}  // namespace Brevik::Scene
